#pragma once
// GLSL 3.30 sources of the window's renderer.

namespace dusk::gfx::shaders {

constexpr int kMaxLights = 16;

// Meshes: colours come in sRGB and are lit in linear space; the post pass encodes back.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uUvScale;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
#define MAX_LIGHTS 16
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz position, w kind: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[MAX_LIGHTS];    // xyz direction it shines, w range
uniform vec4 uLightColor[MAX_LIGHTS];  // rgb colour × intensity (linear), w cos of the half cone
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
void main() {
    vec4 base = vec4(toLinear(uColor.rgb), uColor.a);
    if (uHasTexture != 0) {
        vec4 t = texture(uTexture, vUv);
        base *= vec4(toLinear(t.rgb), t.a);
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uCameraPos - vWorld;
    float eyeDist = length(toEye);
    vec3 v = toEye / max(eyeDist, 1e-4);
    vec3 light = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        int kind = int(uLightPos[i].w + 0.5);
        vec3 l;
        float att = 1.0;
        if (kind == 0) {
            l = -normalize(uLightDir[i].xyz);
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            // Smooth to zero at the range, with a gentle inverse-square body so lamps
            // pool light instead of flooding the room.
            float x = clamp(dist / max(uLightDir[i].w, 1e-3), 0.0, 1.0);
            float fade = clamp(1.0 - x * x * x * x, 0.0, 1.0);
            att = fade * fade / (1.0 + 9.0 * x * x);
            if (kind == 2) {
                float c = dot(-l, normalize(uLightDir[i].xyz));
                float outer = uLightColor[i].w;
                float inner = mix(outer, 1.0, 0.25);
                att *= smoothstep(outer, inner, c);
            }
        }
        float diffuse = max(dot(n, l), 0.0);
        vec3 c = uLightColor[i].rgb * att;
        light += c * diffuse;
        vec3 h = normalize(l + v);
        specular += c * pow(max(dot(n, h), 0.0), 32.0) * 0.12 * step(0.0, dot(n, l));
    }
    vec3 color = base.rgb * light + specular + toLinear(uEmission);
    if (uFog != 0) {
        float f = clamp((eyeDist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        color = mix(color, toLinear(uFogColor), f);
    }
    fragColor = vec4(color, base.a);
}
)";

inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Image effects in one pass: blur, blood with its refraction, chromatic aberration and
// vignette, then the sRGB encode.
inline constexpr const char* kPostFragment = R"(#version 330 core
uniform sampler2D uScene;
uniform sampler2D uBlood;
uniform sampler2D uBloodBump;
uniform vec2 uTexel;
uniform float uBlur;
uniform float uVignette;
uniform float uAberration;
uniform float uBloodAmount;
uniform float uDistortion;
in vec2 vUv;
out vec4 fragColor;
vec3 sceneAt(vec2 uv) {
    if (uBlur <= 0.0) return texture(uScene, uv).rgb;
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y) {
            float w = exp(-float(x * x + y * y) / 8.0);
            sum += texture(uScene, uv + vec2(x, y) * uTexel * uBlur / 3.0).rgb * w;
            weight += w;
        }
    return sum / weight;
}
void main() {
    vec2 uv = vUv;
    vec4 blood = vec4(0.0);
    if (uBloodAmount > 0.0) {
        vec2 bump = texture(uBloodBump, vUv).rg * 2.0 - 1.0;
        blood = texture(uBlood, vUv);
        // The blood creeps in from the edges as the amount grows.
        float edge = length(vUv - 0.5) * 1.41421;
        float cover = smoothstep(1.0 - uBloodAmount, 1.4 - uBloodAmount, edge + (blood.a - 0.5) * 0.5);
        blood.a = clamp(cover * (0.6 + blood.a), 0.0, 1.0);
        uv += bump * uDistortion * 0.02 * blood.a;
    }
    vec3 c;
    if (uAberration > 0.0) {
        vec2 dir = (uv - 0.5) * uTexel * uAberration * 2.0 * length(uv - 0.5);
        c = vec3(sceneAt(uv + dir).r, sceneAt(uv).g, sceneAt(uv - dir).b);
    } else {
        c = sceneAt(uv);
    }
    c = mix(c, c * 0.15 + pow(max(blood.rgb, vec3(0.0)), vec3(2.2)) * 0.85, blood.a);
    if (uVignette > 0.0) {
        float r = length(vUv - 0.5) * 1.41421;
        c *= 1.0 - uVignette * smoothstep(0.35, 1.1, r);
    }
    fragColor = vec4(pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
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
