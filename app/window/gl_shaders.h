#pragma once
// GLSL 3.30 sources of the window's renderer. The mesh and full-screen programs are made
// per variant: only the lights, maps and effects a draw really uses are in its program,
// because a software rasteriser pays for every branch on every pixel.
#include <string>

namespace dusk::gfx::shaders {

constexpr int kMaxLights = 8;    // per object
constexpr int kMaxBones = 64;
constexpr int kShadowViews = 16; // tiles of the shadow atlas (4 × 4)

// One light of a mesh variant, in the order the program takes them.
struct LightSlot {
    enum class Kind { Directional, Point, Spot } kind = Kind::Point;
    bool shadowed = false;
    bool soft = false;
    bool cookie = false;
    bool operator==(const LightSlot&) const = default;
};

struct MeshVariant {
    LightSlot lights[kMaxLights];
    int lightCount = 0;
    int cascades = 1;           // views of a shadowed directional light
    bool texture = false;
    bool normalMap = false;
    bool roughnessMap = false;
    // The roughness rides in the normal map's alpha: one texture read a pixel fewer.
    bool roughnessInNormal = false;
    int bones = 0;              // influences per vertex; 0 is not skinned
    bool fog = false;
    // Highlights off: the cheapest settings light with the diffuse term alone.
    bool specular = true;
    bool unlit = false;
    bool depthOnly = false;     // shadow views: no colour at all
    // The cheapest surfaces: what is linear across a triangle (a directional light's diffuse
    // term, a one-view light's shadow position, the fog's depth) is worked out per vertex
    // and only looked up per pixel. Meant for diffuse-only lighting without normal maps.
    bool lean = false;
    std::string key() const;
};

std::string meshVertex(const MeshVariant& v);
std::string meshFragment(const MeshVariant& v);

struct PostVariant {
    bool blur = false;
    bool vignette = false;
    bool aberration = false;
    bool blood = false;
    bool flash = false;
    std::string key() const;
};

inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

std::string postFragment(const PostVariant& v);

// World text: glyph quads in the object's space, coverage from the font atlas.
inline constexpr const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uMvp;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kTextFragment = R"(#version 330 core
uniform sampler2D uTexture;
uniform vec4 uColor;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb, uColor.a * texture(uTexture, vUv).r); }
)";

// The overlay: pixel rectangles over the final picture. Mode 1 reads the glyph atlas as
// coverage.
inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 330 core
uniform sampler2D uTexture;
uniform int uMode;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    if (uMode == 1) fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
    else fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace dusk::gfx::shaders
