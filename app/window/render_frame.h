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

// Vertices are interleaved: position (3), normal (3), uv (2).
struct MeshData {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    size_t vertexCount() const { return vertices.size() / 8; }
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

struct DrawItem {
    std::shared_ptr<const MeshData> mesh;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};       // the material's main colour (sRGB)
    glm::vec3 emission{0.0f};    // "_EmissionColor" (sRGB), added unlit
    std::shared_ptr<const Image> texture;
    glm::vec2 textureScale{1.0f};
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
};

struct Effects {
    float blur = 0.0f;               // radius in pixels at 720 lines; 0 is off
    float vignette = 0.0f;           // 0..1 darkening of the edges
    float chromaticAberration = 0.0f;  // colour fringe strength, pixels at the corners
    float bloodAmount = 0.0f;        // 0..1 how far the blood covers the screen
    float bloodDistortion = 0.0f;    // refraction through the blood bump
    std::shared_ptr<const Image> bloodTexture;  // null: a generated one
    std::shared_ptr<const Image> bloodBump;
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
