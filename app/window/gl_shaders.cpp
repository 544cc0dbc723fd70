#include "app/window/gl_shaders.h"

#include <string>

namespace dusk::gfx::shaders {
namespace {

std::string num(int i) { return std::to_string(i); }

const char* kindName(LightSlot::Kind k) {
    return k == LightSlot::Kind::Directional ? "d" : k == LightSlot::Kind::Point ? "p" : "s";
}

// Shared by the mesh programs: the display encoding. Colours are lit in linear light; the
// picture leaves here tone mapped, vignetted, grained and sRGB encoded, so a frame without
// image effects needs no full-screen pass at all.
const char* kDisplayCommon = R"(
uniform vec4 uLook;      // exposure, vignette, grain, time
uniform vec2 uScreenInv; // 1 / drawable size
// Below the knee colours pass unchanged (a dim room stays as lit); above it highlights
// roll off toward white instead of clipping.
vec3 toneMap(vec3 c) {
    const float knee = 0.6;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + over / (1.0 + over / (1.0 - knee));
}
// The sRGB curve from one square root, fitted to within 0.36 of a level of 255 above its
// linear toe, which is kept exact: the dark is where this game lives. A software
// rasteriser's pow() is several times dearer than its sqrt(). What comes in is tone mapped
// (below 1); what goes out is clamped by the 8-bit target itself.
vec3 encodeSrgb(vec3 c) {
    c = max(c, 0.0);
    vec3 s = sqrt(c);
    vec3 curve = s * (1.43998184 + 0.82695316 * c) - c * (0.92469881 + 0.30740683 * c) - 0.03621583;
    return mix(c * 12.92, curve, step(0.0031308, c));
}
)";

const char* kDisplayFull = R"(
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
vec3 display(vec3 linear) {
    vec3 c = toneMap(linear * uLook.x);
    vec2 uv = gl_FragCoord.xy * uScreenInv;
    float r = length(uv - 0.5) * 1.41421;
    c *= 1.0 - uLook.y * smoothstep(0.4, 1.15, r);
    vec3 e = encodeSrgb(c);
    float g = hash(gl_FragCoord.xy + fract(uLook.w * 7.31) * 311.0) - 0.5;
    return e + g * uLook.z;
}
)";

// The cheapest surfaces' encoding: the vignette ramps over the squared distance from the
// centre (no square root), and the grain, about one level of 255 in the dark house, is a
// gradient noise of two fract()s: at that size it only has to break up banding.
const char* kDisplayLean = R"(
vec3 display(vec3 linear) {
    vec2 d = gl_FragCoord.xy * uScreenInv - 0.5;
    // Darkened before the tone map, one factor instead of three: the same below the knee,
    // where nearly all of the dark house is.
    vec3 c = toneMap(linear * (uLook.x - uLook.x * uLook.y * smoothstep(0.08, 0.66, dot(d, d))));
    vec3 e = encodeSrgb(c);
    vec2 p = gl_FragCoord.xy + fract(uLook.w * 7.31) * 311.0;
    float g = fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715)))) - 0.5;
    return e + g * uLook.z;
}
)";

bool oneView(const MeshVariant& v, const LightSlot& s) {
    return s.kind == LightSlot::Kind::Spot || (s.kind == LightSlot::Kind::Directional && v.cascades <= 1);
}

// What a lean program carries from its vertices per light. The varyings are bounded so that
// the most lights an object may have still fit what every GL 3.3 driver must interpolate.
struct LeanLight {
    bool ndl = false;     // the diffuse term (a directional light on a surface without a map)
    bool shadow = false;  // the position in the light's one shadow view
    bool cookie = false;  // the position in the beam's picture
};

struct LeanPlan {
    LeanLight lights[kMaxLights];
    bool fog = false;
    bool world = false;   // the world position is still needed per pixel
    bool normal = false;  // so is the normal
};

LeanPlan leanPlan(const MeshVariant& v) {
    LeanPlan plan;
    if (!v.lean || v.unlit || v.depthOnly) return plan;
    int budget = 28;  // components beyond the position, normal, uv and fog
    for (int i = 0; i < v.lightCount; ++i) {
        const LightSlot& s = v.lights[i];
        LeanLight& l = plan.lights[i];
        l.ndl = s.kind == LightSlot::Kind::Directional && !v.normalMap && budget >= 1;
        budget -= l.ndl ? 1 : 0;
        l.shadow = s.shadowed && oneView(v, s) && budget >= 4;
        budget -= l.shadow ? 4 : 0;
        l.cookie = s.cookie && budget >= 4;
        budget -= l.cookie ? 4 : 0;
        if (s.kind != LightSlot::Kind::Directional || (s.shadowed && !l.shadow) || (s.cookie && !l.cookie)) plan.world = true;
        if (!l.ndl || (s.shadowed && !l.shadow)) plan.normal = true;
    }
    plan.fog = v.fog;
    if (v.specular || v.normalMap) plan.world = plan.normal = true;
    return plan;
}

std::string lightCode(const MeshVariant& v, const LeanPlan& plan, int i) {
    const LightSlot& s = v.lights[i];
    const LeanLight& lean = plan.lights[i];
    const std::string n = num(i);
    std::string c = "    {\n";
    if (s.kind == LightSlot::Kind::Directional) {
        c += "        vec3 l = -uLightDir[" + n + "].xyz;\n        float att = 1.0;\n";
    } else {
        c += "        vec3 d = uLightPos[" + n + "].xyz - vWorld;\n"
             "        float dist = length(d);\n"
             "        vec3 l = d / max(dist, 1e-4);\n"
             // Smooth to zero at the range, with a gentle inverse-square body so lamps pool
             // light instead of flooding the room.
             "        float x = clamp(dist * uLightDir[" + n + "].w, 0.0, 1.0);\n"
             "        float fade = clamp(1.0 - x * x * x * x, 0.0, 1.0);\n"
             "        float att = fade * fade / (1.0 + 9.0 * x * x);\n";
        if (s.kind == LightSlot::Kind::Spot)
            c += "        float cone = clamp((dot(-l, uLightDir[" + n + "].xyz) - uLightCone[" + n + "].x) * uLightCone[" + n +
                 "].y, 0.0, 1.0);\n"
                 "        att *= cone * cone * (3.0 - 2.0 * cone);\n";
    }
    if (lean.cookie)
        c += "        vec3 cookie = texture(uCookie, vCookie" + n + ".xy / max(vCookie" + n + ".w, 1e-4)).rgb;\n";
    else if (s.cookie)
        c += "        vec4 cp = uCookieMat[" + n + "] * vec4(vWorld, 1.0);\n"
             "        vec3 cookie = texture(uCookie, cp.xy / max(cp.w, 1e-4)).rgb;\n";
    if (lean.shadow) {
        const std::string q = s.kind == LightSlot::Kind::Directional ? "vShadow" + n + ".xyz" : "vShadow" + n + ".xyz / max(vShadow" + n + ".w, 1e-5)";
        c += "        att *= shadowAt(uLightShadowTile[" + n + "], " + q + ", " + (s.soft ? "true" : "false") + ");\n";
    } else if (s.shadowed) {
        std::string view = "int(uShadowInfo[" + n + "].x)";
        if (s.kind == LightSlot::Kind::Point) {
            c += "        vec3 a = abs(d);\n"
                 "        int face = a.x >= a.y && a.x >= a.z ? (d.x < 0.0 ? 0 : 1) : a.y >= a.z ? (d.y < 0.0 ? 2 : 3) : (d.z < 0.0 ? 4 : 5);\n";
            view += " + face";
        } else if (s.kind == LightSlot::Kind::Directional && v.cascades > 1) {
            c += "        int cascade = 0;\n";
            for (int k = 0; k + 1 < v.cascades; ++k) c += "        cascade += int(eyeDepth > uCascadeSplits[" + num(k) + "]);\n";
            view += " + cascade";
        }
        const std::string at = "vWorld + n * uShadowInfo[" + n + "].y, " + (s.soft ? "true" : "false");
        // A view chosen per pixel needs the arrays indexed per pixel, which a software
        // rasteriser gathers lane by lane; a light of one view gets its own matrix.
        if (oneView(v, s)) c += "        float lit = shadowIn(uLightShadowMat[" + n + "], uLightShadowTile[" + n + "], " + at + ");\n";
        else c += "        float lit = shadowIn(uShadowMat[" + view + "], uShadowTile[" + view + "], " + at + ");\n";
        c += "        att *= lit;\n";
    }
    c += "        vec3 radiance = uLightColor[" + n + "].rgb * att" + (s.cookie ? " * cookie" : "") + ";\n"
         "        scatter += radiance;\n";
    if (lean.ndl) c += "        float ndl = max(vNdl" + n + " * facing, 0.0);\n";
    else c += "        float ndl = max(dot(n, l), 0.0);\n";
    c += "        diffuseLight += radiance * ndl;\n";
    if (v.specular)
        c += "        vec3 h = normalize(l + v);\n"
             // Schlick's rational stand-in for pow(): the same highlight at a fraction of the cost.
             "        float nh = max(dot(n, h), 0.0);\n"
             "        float highlight = nh / (shininess - shininess * nh + nh) * specNorm;\n"
             "        specularLight += radiance * highlight * ndl;\n";
    c += "    }\n";
    return c;
}

bool anyShadow(const MeshVariant& v) {
    for (int i = 0; i < v.lightCount; ++i)
        if (v.lights[i].shadowed) return true;
    return false;
}

bool anyCookie(const MeshVariant& v) {
    for (int i = 0; i < v.lightCount; ++i)
        if (v.lights[i].cookie) return true;
    return false;
}

// The light uniforms, the same in both stages of a lean program.
std::string lightUniforms(const MeshVariant& v) {
    const std::string n = num(v.lightCount > 0 ? v.lightCount : 1);
    std::string s = "uniform vec4 uLightPos[" + n + "];\n"    // xyz position
                    "uniform vec4 uLightDir[" + n + "];\n"    // xyz where it shines, w 1 / range
                    "uniform vec4 uLightColor[" + n + "];\n"  // rgb linear colour × intensity
                    "uniform vec4 uLightCone[" + n + "];\n";  // x cos of the outer cone, y 1 / (inner − outer)
    if (anyCookie(v)) s += "uniform mat4 uCookieMat[" + n + "];\n";
    if (anyShadow(v))
        s += "uniform vec4 uShadowInfo[" + n + "];\n"  // x first view, y normal offset
             "uniform mat4 uLightShadowMat[" + n + "];\n"   // a light's one view
             "uniform vec4 uLightShadowTile[" + n + "];\n";
    return s;
}

// The varyings a lean program hands from its vertices to its pixels, as `qualifier` says.
std::string leanVaryings(const MeshVariant& v, const LeanPlan& plan, const char* qualifier) {
    std::string s;
    const std::string q = qualifier;
    for (int i = 0; i < v.lightCount; ++i) {
        if (plan.lights[i].ndl) s += q + " float vNdl" + num(i) + ";\n";
        // A directional light's view is orthographic: its w is 1 everywhere.
        if (plan.lights[i].shadow) s += q + (v.lights[i].kind == LightSlot::Kind::Directional ? " vec3 vShadow" : " vec4 vShadow") + num(i) + ";\n";
        if (plan.lights[i].cookie) s += q + " vec4 vCookie" + num(i) + ";\n";
    }
    if (plan.fog) s += q + " float vFog;\n";
    return s;
}

}  // namespace

std::string MeshVariant::key() const {
    std::string k;
    for (int i = 0; i < lightCount; ++i) {
        k += kindName(lights[i].kind);
        if (lights[i].shadowed) k += lights[i].soft ? "S" : "H";
        if (lights[i].cookie) k += "c";
    }
    k += "|" + num(cascades) + (texture ? "t" : "") + (normalMap ? "n" : "") + (roughnessMap ? "r" : "") + (roughnessInNormal ? "a" : "") + "b" + num(bones) +
         (fog ? "f" : "") + (specular ? "" : "d") + (unlit ? "u" : "") + (depthOnly ? "z" : "") + (lean ? "l" : "");
    return k;
}

std::string meshVertex(const MeshVariant& v) {
    const LeanPlan plan = leanPlan(v);
    std::string s = "#version 330 core\n"
                    "layout(location = 0) in vec3 aPos;\n"
                    "layout(location = 1) in vec3 aNormal;\n"
                    "layout(location = 2) in vec2 aUv;\n"
                    "layout(location = 3) in vec4 aTangent;\n"
                    "layout(location = 4) in vec4 aJoints;\n"
                    "layout(location = 5) in vec4 aWeights;\n"
                    "uniform mat4 uModel;\n"
                    "uniform mat4 uViewProj;\n"
                    "uniform mat3 uNormalMat;\n"
                    "uniform vec4 uUvTransform;\n"
                    "out vec3 vWorld;\n"
                    "out vec3 vNormal;\n"
                    "out vec2 vUv;\n"
                    // The depth prepass and the shading pass must meet on the same depth.
                    "invariant gl_Position;\n";
    if (v.lean && !v.unlit && !v.depthOnly) {
        s += "uniform vec3 uCameraPos;\n"
             "uniform vec3 uCameraForward;\n"
             "uniform vec2 uFogRange;\n" +
             lightUniforms(v) + leanVaryings(v, plan, "out");
    }
    // A software rasteriser sets up every varying of every triangle: the tangent travels
    // only to programs that bend normals with a map.
    const bool tangent = v.normalMap && !v.unlit && !v.depthOnly;
    if (tangent) s += "out vec4 vTangent;\n";
    if (v.bones > 0) s += "uniform mat4 uBones[" + num(kMaxBones) + "];\n";
    s += "void main() {\n"
         "    vec4 p = vec4(aPos, 1.0);\n"
         "    vec3 nrm = aNormal;\n"
         "    vec3 tan = aTangent.xyz;\n";
    if (v.bones > 0) {
        // Only the strongest influences the quality allows; their weights are made whole again.
        static const char* ch[4] = {"x", "y", "z", "w"};
        std::string sum = "aWeights.x", mat = "uBones[int(aJoints.x)] * aWeights.x";
        for (int b = 1; b < v.bones; ++b) {
            sum += std::string(" + aWeights.") + ch[b];
            mat += std::string(" + uBones[int(aJoints.") + ch[b] + ")] * aWeights." + ch[b];
        }
        s += "    mat4 skin = (" + mat + ") / max(" + sum + ", 1e-4);\n"
             "    p = skin * p;\n"
             "    nrm = mat3(skin) * nrm;\n";
        if (tangent) s += "    tan = mat3(skin) * tan;\n";
    }
    s += "    vec4 w = uModel * p;\n"
         "    vWorld = w.xyz;\n"
         "    vNormal = uNormalMat * nrm;\n"
         "    vUv = aUv * uUvTransform.xy + uUvTransform.zw;\n";
    if (tangent) s += "    vTangent = vec4(mat3(uModel) * tan, aTangent.w);\n";
    if (v.lean && !v.unlit && !v.depthOnly) {
        s += "    vec3 nw = normalize(vNormal);\n";
        for (int i = 0; i < v.lightCount; ++i) {
            const std::string n = num(i);
            const LeanLight& l = plan.lights[i];
            const bool directional = v.lights[i].kind == LightSlot::Kind::Directional;
            const std::string toLight = directional ? "-uLightDir[" + n + "].xyz" : "uLightPos[" + n + "].xyz - w.xyz";
            if (l.ndl) s += "    vNdl" + n + " = dot(nw, -uLightDir[" + n + "].xyz);\n";
            // The normal offset leans toward the light: a face turned away is unlit whichever
            // way it leans, so the side a pixel sees it from need not be known here.
            if (l.shadow)
                s += "    vShadow" + n + " = (uLightShadowMat[" + n + "] * vec4(w.xyz + nw * (dot(nw, " + toLight + ") < 0.0 ? -1.0 : 1.0) * uShadowInfo[" + n +
                     "].y, 1.0))" + (directional ? ".xyz" : "") + ";\n";
            if (l.cookie) s += "    vCookie" + n + " = uCookieMat[" + n + "] * w;\n";
        }
        // The fog by the depth along the eye's forward: linear in the world, so exact across a
        // triangle, where the distance to the eye is not.
        if (plan.fog) s += "    vFog = (dot(w.xyz - uCameraPos, uCameraForward) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3);\n";
    }
    s += "    gl_Position = uViewProj * w;\n"
         "}\n";
    return s;
}

std::string meshFragment(const MeshVariant& v) {
    if (v.depthOnly) return "#version 330 core\nvoid main() {}\n";
    const LeanPlan plan = leanPlan(v);
    const bool lean = v.lean && !v.unlit;
    std::string s = "#version 330 core\n";
    s += kDisplayCommon;
    s += v.lean ? kDisplayLean : kDisplayFull;
    s += "uniform vec4 uColor;\n"       // linear
         "uniform vec3 uEmission;\n"    // linear
         "uniform vec3 uAmbient;\n"
         "uniform vec3 uCameraPos;\n"
         "uniform vec3 uCameraForward;\n"
         "uniform vec4 uMaterial;\n"    // roughness, metallic, bump scale
         "uniform vec3 uFogColor;\n"
         "uniform vec2 uFogRange;\n"
         "uniform sampler2D uTexture;\n"
         "uniform sampler2D uNormalMap;\n"
         "uniform sampler2D uRoughnessMap;\n"
         "uniform sampler2D uCookie;\n"
         "uniform sampler2DShadow uShadowAtlas;\n";
    s += lightUniforms(v);
    if (anyShadow(v)) {
        s += "uniform mat4 uShadowMat[" + num(kShadowViews) + "];\n"
             "uniform vec4 uShadowTile[" + num(kShadowViews) + "];\n"  // xy offset, z size in the atlas, w texel
             "uniform vec4 uCascadeSplits;\n"
             "float shadowAt(vec4 tile, vec3 q, bool soft) {\n"
             // Outside its view a light casts no shadow there.
             "    float inside = step(0.0, q.x) * step(q.x, 1.0) * step(0.0, q.y) * step(q.y, 1.0) * step(q.z, 1.0);\n"
             "    vec2 uv = tile.xy + clamp(q.xy, tile.w, 1.0 - tile.w) * tile.z;\n"
             "    float s;\n"
             "    if (soft) {\n"
             "        vec2 o = vec2(tile.w * tile.z * 1.5);\n"
             "        s = 0.25 * (texture(uShadowAtlas, vec3(uv + vec2(-o.x, -o.y), q.z)) + texture(uShadowAtlas, vec3(uv + vec2(o.x, -o.y), q.z))\n"
             "                  + texture(uShadowAtlas, vec3(uv + vec2(-o.x, o.y), q.z)) + texture(uShadowAtlas, vec3(uv + vec2(o.x, o.y), q.z)));\n"
             "    } else {\n"
             "        s = texture(uShadowAtlas, vec3(uv, q.z));\n"
             "    }\n"
             "    return mix(1.0, s, inside);\n"
             "}\n"
             "float shadowIn(mat4 view, vec4 tile, vec3 world, bool soft) {\n"
             "    vec4 p = view * vec4(world, 1.0);\n"
             "    return shadowAt(tile, p.xyz / max(p.w, 1e-5), soft);\n"
             "}\n";
    }
    const bool world = !lean || plan.world;
    const bool normal = !lean || plan.normal;
    if (world) s += "in vec3 vWorld;\n";
    if (normal) s += "in vec3 vNormal;\n";
    s += "in vec2 vUv;\n";
    if (lean) s += leanVaryings(v, plan, "in");
    if (v.normalMap && !v.unlit) s += "in vec4 vTangent;\n";
    s += 
         "out vec4 fragColor;\n"
         "void main() {\n"
         "    vec4 base = uColor;\n";
    if (v.texture) s += "    base *= texture(uTexture, vUv);\n";
    if (world)
        s += "    vec3 toEye = uCameraPos - vWorld;\n"
             "    float eyeDist = length(toEye);\n"
             "    float eyeDepth = dot(-toEye, uCameraForward);\n";
    s += "    vec3 color;\n"
         "    vec3 scatter = uAmbient;\n";
    if (v.unlit) {
        s += "    color = base.rgb + uEmission;\n";
    } else {
        if (lean) s += "    float facing = gl_FrontFacing ? 1.0 : -1.0;\n";
        if (normal)
            s += "    vec3 n = normalize(vNormal);\n"
                 "    if (!gl_FrontFacing) n = -n;\n";
        if (v.normalMap)
            s += "    vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));\n"
                 "    vec3 b = cross(n, t) * (vTangent.w < 0.0 ? -1.0 : 1.0);\n"
                 "    vec4 bump = texture(uNormalMap, vUv);\n"
                 "    vec3 m = bump.xyz * 2.0 - 1.0;\n"
                 "    m.xy *= uMaterial.z;\n"
                 "    n = normalize(t * m.x + b * m.y + n * max(m.z, 0.05));\n";
        if (v.specular) {
            s += "    float rough = uMaterial.x;\n";
            if (v.normalMap && v.roughnessInNormal) s += "    rough *= bump.a;\n";
            else if (v.roughnessMap) s += "    rough *= texture(uRoughnessMap, vUv).r;\n";
            s += "    rough = clamp(rough, 0.04, 1.0);\n"
                 "    float r4 = rough * rough * rough * rough;\n"
                 "    float shininess = clamp(2.0 / r4 - 2.0, 1.0, 2048.0);\n"
                 "    float specNorm = (shininess + 8.0) / 25.13 * mix(0.04, 1.0, uMaterial.y);\n"
                 "    vec3 v = toEye / max(eyeDist, 1e-4);\n";
        }
        s += "    vec3 diffuseLight = uAmbient;\n"
             "    vec3 specularLight = vec3(0.0);\n";
        for (int i = 0; i < v.lightCount; ++i) s += lightCode(v, plan, i);
        s += "    vec3 specColor = mix(vec3(1.0), base.rgb, uMaterial.y);\n"
             "    color = base.rgb * (1.0 - uMaterial.y) * diffuseLight + specularLight * specColor + uEmission;\n";
    }
    if (v.fog) {
        // The fog is lit where it stands: the lamps' pools and the beam glow in it.
        if (lean) s += "    float f = clamp(vFog, 0.0, 1.0);\n";
        else s += "    float f = clamp((eyeDist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);\n";
        s += "    color = mix(color, uFogColor * (1.0 + 6.0 * scatter), f);\n";
    }
    s += "    fragColor = vec4(display(color), base.a);\n"
         "}\n";
    return s;
}

std::string PostVariant::key() const {
    return std::string(blur ? "b" : "") + (vignette ? "v" : "") + (aberration ? "a" : "") + (blood ? "r" : "") + (flash ? "f" : "");
}

// The picture arrives display-encoded; the effects work on what the player would see.
std::string postFragment(const PostVariant& v) {
    std::string s = "#version 330 core\n"
                    "uniform sampler2D uScene;\n"
                    "uniform sampler2D uBlood;\n"
                    "uniform sampler2D uBloodBump;\n"
                    "uniform vec2 uTexel;\n"
                    "uniform float uBlur;\n"
                    "uniform float uVignette;\n"
                    "uniform float uAberration;\n"
                    "uniform float uBloodAmount;\n"
                    "uniform float uDistortion;\n"
                    "uniform float uFlash;\n"
                    "in vec2 vUv;\n"
                    "out vec4 fragColor;\n"
                    "vec3 sceneAt(vec2 uv) {\n";
    if (v.blur)
        s += "    vec3 sum = vec3(0.0);\n"
             "    float weight = 0.0;\n"
             "    for (int x = -2; x <= 2; ++x)\n"
             "        for (int y = -2; y <= 2; ++y) {\n"
             "            float w = exp(-float(x * x + y * y) / 4.5);\n"
             "            sum += texture(uScene, uv + vec2(x, y) * uTexel * uBlur / 2.0).rgb * w;\n"
             "            weight += w;\n"
             "        }\n"
             "    return sum / weight;\n";
    else
        s += "    return texture(uScene, uv).rgb;\n";
    s += "}\n"
         "void main() {\n"
         "    vec2 uv = vUv;\n"
         "    vec4 blood = vec4(0.0);\n";
    if (v.blood)
        s += "    vec2 bump = texture(uBloodBump, vUv).rg * 2.0 - 1.0;\n"
             "    blood = texture(uBlood, vUv);\n"
             // The blood creeps in from the edges as the amount grows.
             "    float edge = length(vUv - 0.5) * 1.41421;\n"
             "    float cover = smoothstep(1.0 - uBloodAmount, 1.4 - uBloodAmount, edge + (blood.a - 0.5) * 0.5);\n"
             "    blood.a = clamp(cover * (0.6 + blood.a), 0.0, 1.0);\n"
             "    uv += bump * uDistortion * 0.02 * blood.a;\n";
    if (v.aberration)
        s += "    vec2 dir = (uv - 0.5) * uTexel * uAberration * 2.0 * length(uv - 0.5);\n"
             "    vec3 c = vec3(sceneAt(uv + dir).r, sceneAt(uv).g, sceneAt(uv - dir).b);\n";
    else
        s += "    vec3 c = sceneAt(uv);\n";
    if (v.blood) s += "    c = mix(c, c * 0.15 + blood.rgb * 0.85, blood.a);\n";
    if (v.vignette)
        s += "    float r = length(vUv - 0.5) * 1.41421;\n"
             "    c *= 1.0 - uVignette * smoothstep(0.35, 1.1, r);\n";
    if (v.flash) s += "    c = mix(c, vec3(1.0, 0.97, 0.92), uFlash);\n";
    s += "    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);\n"
         "}\n";
    return s;
}

}  // namespace dusk::gfx::shaders
