#pragma once
// What the GL renderer draws in one frame, in plain data: cameras with their meshes and
// lights, the image effects, and the 2D overlay (UI, immediate-mode textures, text, touch
// controls). The scene gatherer fills it from the engine's components; tests and the bench
// fill it by hand. Nothing here knows about OpenGL.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dusk::gfx {

// Vertices are interleaved: position (3), normal (3), uv (2). A skinned mesh adds, per
// vertex, four bone indices and their four weights (strongest first) in `skin`.
struct MeshData {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<float> skin;
    // Flat shapes (planes, quads) are seen from both sides; closed ones lose their back faces.
    bool twoSided = false;
    size_t vertexCount() const { return vertices.size() / 8; }
    bool skinned() const { return !skin.empty() && skin.size() == vertexCount() * 8; }
};

// RGBA8, rows from the top. Identity (for the GPU cache) is the object itself; bump
// `version` after changing the pixels.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint32_t version = 0;
    bool smooth = true;
    bool repeat = true;
};

// How the textures of a frame are sampled and how shadows are made: the window fills it
// from the engine's quality settings.
struct Quality {
    int msaaSamples = 0;          // 0, 2, 4, 8
    float anisotropy = 1.0f;      // 1 is off
    bool trilinear = true;        // blend between mip levels; off reads the nearest level only
    float mipBias = 0.0f;         // texture size: each step halves what is sampled
    int bonesPerVertex = 4;       // 1, 2 or 4
    int shadowTile = 512;         // pixels of one shadow view
    float shadowDistance = 40.0f; // lights farther from the eye than this cast none
    int shadowCascades = 0;       // 0 (one map), 2 or 4 for directional lights
    int maxLightsPerObject = 6;
    float renderScale = 1.0f;     // the 3D picture's size against the window's (0.25..1)
    // Normal maps and specular highlights: off, surfaces are lit by their albedo and the
    // diffuse term alone, and what is linear across a triangle (a directional light's
    // diffuse term, shadow and beam positions, the fog's depth) is worked out per vertex
    // (the cheapest settings, where a pixel's cost is what counts).
    bool surfaceDetail = true;
    // Shadow lookups blend four depth texels (smooth edges); off they read the nearest one.
    bool shadowFiltering = true;
};

// The always-on look of the house, drawn with the meshes themselves.
struct Look {
    float exposure = 1.0f;
    float vignette = 0.3f;   // 0..1
    float grain = 0.035f;    // 0..1 amplitude of the film grain
    float time = 0.0f;       // seconds; moves the grain
};

struct DrawItem {
    std::shared_ptr<const MeshData> mesh;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};       // the material's main colour (sRGB)
    glm::vec3 emission{0.0f};    // "_EmissionColor" (sRGB), added unlit
    std::shared_ptr<const Image> texture;       // albedo (sRGB)
    std::shared_ptr<const Image> normalMap;     // tangent space, linear
    std::shared_ptr<const Image> roughnessMap;  // red channel, linear
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    float roughness = 0.7f;
    float metallic = 0.0f;
    float bumpScale = 1.0f;
    bool unlit = false;
    bool castShadows = true;
    // Skinned meshes: one matrix per bone, mesh space at rest to mesh space now.
    std::vector<glm::mat4> bones;
};

// Text in the world (a keypad's display): laid out in the object's local x/y plane, on the
// side facing the camera, fitted inside the unit square the object's scale stretches.
struct WorldText {
    std::string text;  // UTF-8
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    float characterSize = 1.0f;
};

enum class LightKind { Directional, Point, Spot };

struct LightItem {
    LightKind kind = LightKind::Point;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // where the light shines
    glm::vec3 color{1.0f};                  // sRGB
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone, degrees
    enum class Shadows { None, Hard, Soft } shadows = Shadows::None;
    float shadowBias = 0.05f;
    std::shared_ptr<const Image> cookie;  // spot lights: the picture the beam carries
    std::uintptr_t id = 0;                // stays the same for one light from frame to frame
};

struct Fog {
    bool enabled = false;
    glm::vec3 color{0.0f};
    float start = 2.0f;
    float end = 25.0f;
};

// One camera's draw, in draw order (lower depth first; a later pass clears only depth
// unless it asks for its own colour clear).
struct CameraPass {
    glm::mat4 view{1.0f};
    glm::vec3 position{0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 200.0f;
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, w, h in 0..1, y from the bottom
    bool clearColor = true;
    glm::vec3 background{0.0f};
    glm::vec3 ambient{0.02f};
    Fog fog;
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;
    std::vector<WorldText> texts;
};

struct Effects {
    float blur = 0.0f;               // radius in pixels at 720 lines; 0 is off
    float vignette = 0.0f;           // 0..1 darkening of the edges
    float chromaticAberration = 0.0f;  // colour fringe strength, pixels at the corners
    float bloodAmount = 0.0f;        // 0..1 how far the blood covers the screen
    float bloodDistortion = 0.0f;    // refraction through the blood bump
    std::shared_ptr<const Image> bloodTexture;  // null: a generated one
    std::shared_ptr<const Image> bloodBump;
    float flash = 0.0f;              // 0..1 a white flash over everything (a scare)
    // Whether any of them needs the full-screen pass.
    bool any() const;
};

// Screen rectangles are in pixels of the drawable, origin at the bottom left.
struct OverlayQuad {
    glm::vec4 rect{0.0f};                     // x, y, w, h
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};     // u0, v0 (top), u1, v1 (bottom)
    glm::vec4 color{1.0f};
    std::shared_ptr<const Image> texture;     // null: plain colour
};

enum class TextAlign { Left, Center, Right };

struct OverlayText {
    std::string text;                // UTF-8
    glm::vec2 position{0.0f};        // baseline start (Left), centre (Center) or end (Right)
    float size = 24.0f;              // pixels
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Left;
};

struct OverlayItem {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    OverlayQuad quad;
    OverlayText text;
};

struct Frame {
    std::vector<CameraPass> passes;
    Effects effects;
    Quality quality;
    Look look;
    std::vector<OverlayItem> overlay;  // drawn in order, over everything

    void addQuad(OverlayQuad q) {
        OverlayItem i;
        i.kind = OverlayItem::Kind::Quad;
        i.quad = std::move(q);
        overlay.push_back(std::move(i));
    }
    void addText(OverlayText t) {
        OverlayItem i;
        i.kind = OverlayItem::Kind::Text;
        i.text = std::move(t);
        overlay.push_back(std::move(i));
    }
};

}  // namespace dusk::gfx
