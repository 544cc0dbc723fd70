/*
 * Draws a frame: shadow views into a depth atlas, each camera pass into the window or an
 * off-screen picture, then the effects, the stretch to the window and the overlay. GPU copies of
 * meshes and images are made on first use, found again by address, and dropped once their owner
 * has gone. The first pass is the eye: shadows are planned from it, and it alone uses last frame's
 * occlusion answers. Much of the rest saves work for software rasterisers: batching, the depth
 * prepass, cached shadow tiles and shader variants holding only what a mesh needs.
 */
#include "app/window/gl_renderer.h"

#include "app/window/gl_program.h"
#include "app/window/gl_shaders.h"
#include "app/window/procedural_images.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

namespace dusk::gfx {
namespace {

bool isSoftwareRasterizer() {
    // Needs a current GL context. The two names are Mesa's software drivers.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
}

using shaders::LightSlot;
using shaders::MeshVariant;

// The GPU copy of a MeshData. The box is in the mesh's own space and is carried into the world per
// item by worldBox(). The weak owner tells a live mesh from a new one that happens to be allocated
// at a dead one's address.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, skinVbo = 0, ebo = 0;
    GLsizei count = 0;
    glm::vec3 min{0.0f}, max{0.0f};
    bool twoSided = false;
    bool skinned = false;
    std::weak_ptr<const MeshData> owner;
};

// A texture with the sampler settings it was last given. The starting values lie outside what
// quality settings are expected to hold, and anisotropy is clamped to at least 1 before it is
// compared, so -1 never matches. texture() compares these fields to skip GL calls when nothing
// changed.
struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    float anisotropy = -1.0f;
    float mipBias = -100.0f;
    int trilinear = -1;
    std::weak_ptr<const Image> owner;
};

// A normal map with the roughness map in its alpha, made once per pair of maps.
struct PackedMaps {
    std::weak_ptr<const Image> normal, roughness;
    std::uint32_t normalVersion = 0, roughnessVersion = 0;
    std::shared_ptr<const Image> packed;
};

// The roughness map's red channel, filtered to the normal map's size, in its alpha.
std::shared_ptr<const Image> packRoughness(const Image& normal, const Image& roughness) {
    // The copy keeps the normal map's size, wrap and filter settings; only its alpha is
    // overwritten below.
    auto out = std::make_shared<Image>(normal);
    const int w = roughness.width, h = roughness.height;
    auto red = [&](int x, int y) {
        // Filtering reaches one texel past the edges, so coordinates are wrapped or clamped the
        // way the roughness map itself is sampled. Adding w after the first remainder handles
        // negatives: for x = -1 and w = 2, (-1 + 2) % 2 gives column 1.
        if (roughness.repeat) {
            x = ((x % w) + w) % w;
            y = ((y % h) + h) % h;
        } else {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        return static_cast<float>(roughness.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]);
    };
    for (int y = 0; y < normal.height; ++y)
        for (int x = 0; x < normal.width; ++x) {
            // Texel centres are mapped onto texel centres, hence the half added and taken away.
            // With a normal map 4 wide and a roughness map 2 wide, x = 0 gives u = 0.5 * 2 / 4 -
            // 0.5 = -0.25, so x0 is -1 and fx is 0.75: three quarters of column 0 and one quarter
            // of its left neighbour, which is column 1 when the map repeats.
            const float u = (static_cast<float>(x) + 0.5f) * static_cast<float>(w) / static_cast<float>(normal.width) - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) * static_cast<float>(h) / static_cast<float>(normal.height) - 0.5f;
            const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
            const float top = red(x0, y0) * (1 - fx) + red(x0 + 1, y0) * fx;
            const float bottom = red(x0, y0 + 1) * (1 - fx) + red(x0 + 1, y0 + 1) * fx;
            out->rgba[(static_cast<size_t>(y) * static_cast<size_t>(normal.width) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
        }
    return out;
}

bool usable(const Image& i) {
    // The sizes are widened before multiplying. packRoughness() indexes both images without
    // further checks, so normalWithRoughness() asks this of each first.
    return i.width > 0 && i.height > 0 && i.rgba.size() >= static_cast<size_t>(i.width) * static_cast<size_t>(i.height) * 4;
}

// sRGB to linear, exactly, for colours the CPU hands the shaders.
float decodeSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    // The curve is linear near black and a power above it; 0.5 becomes about 0.214.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
glm::vec3 toLinear(glm::vec3 c) { return {decodeSrgb(c.r), decodeSrgb(c.g), decodeSrgb(c.b)}; }

// Eight packed floats: position, uv, colour. The attribute offsets 0, 2 and 4 set in Impl's
// constructor depend on this order.
struct OverlayVertex {
    float x, y, u, v, r, g, b, a;
};

// A view's planes, for culling boxes.
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so the matrix is transposed to reach its rows. A point is inside
        // when -w <= x <= w, and likewise for y and z; each inequality becomes one plane, the w
        // row plus or minus another row. The planes are not normalised, so only the sign of a
        // distance is meaningful, not its size.
        const glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    }
    bool sees(glm::vec3 min, glm::vec3 max) const {
        for (auto& p : planes) {
            // Takes the box corner that lies farthest along the plane's normal. If even that
            // corner is behind the plane, the whole box is. The test errs on the side of drawing:
            // a box outside near a corner of the view may pass all six planes.
            glm::vec3 far{p.x > 0 ? max.x : min.x, p.y > 0 ? max.y : min.y, p.z > 0 ? max.z : min.z};
            if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
        }
        return true;
    }
};

// The world box of a local box under a transform.
void worldBox(const glm::mat4& m, glm::vec3 lmin, glm::vec3 lmax, glm::vec3& wmin, glm::vec3& wmax) {
    // Moves the centre and then sums the absolute axes scaled by the half extents, which encloses
    // all eight corners without transforming each. A unit cube turned 45 degrees about y has half
    // extents of 0.5, and its world half width in x becomes 0.5 * 0.707 + 0.5 * 0.707 = 0.707.
    glm::vec3 c = glm::vec3(m * glm::vec4((lmin + lmax) * 0.5f, 1.0f));
    glm::vec3 e = (lmax - lmin) * 0.5f;
    glm::vec3 r{0.0f};
    for (int i = 0; i < 3; ++i) r += glm::abs(glm::vec3(m[i])) * e[i];
    wmin = c - r;
    wmax = c + r;
}

// Whether a box seen from the eye covers a good part of the view (a fifth of its height
// or more): walls, floors and big furniture near the eye.
bool hidesMuch(glm::vec3 min, glm::vec3 max, glm::vec3 eye, float cotHalfFov) {
    const float radius = glm::length(max - min) * 0.5f;
    const float dist = glm::length((min + max) * 0.5f - eye);
    // The box is taken as its bounding sphere and the distance to the sphere's near side. With a
    // 60 degree view cotHalfFov is 1.732, so a radius of 1 counts up to a distance of about 9.66.
    // An eye inside the sphere counts whatever the sizes, and the first test keeps the right side
    // from going negative.
    return dist <= radius || radius * cotHalfFov > 0.2f * (dist - radius);
}

// Zero when the point is inside the box, since each axis contributes only the amount by which the
// point lies outside it.
float boxDistance(glm::vec3 p, glm::vec3 min, glm::vec3 max) { return glm::length(glm::max(glm::max(min - p, p - max), glm::vec3(0.0f))); }

// Carries clip coordinates of -1 to 1 into texture coordinates of 0 to 1. It is applied before the
// division by w, which works because the translation scales with w.
glm::mat4 kToTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));

// lookAt() breaks down when up is parallel to the viewing direction, so directions within about 18
// degrees of vertical take z as up instead of y.
glm::vec3 upFor(glm::vec3 dir) { return std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0); }

// Folds bytes into a running hash, xor first and multiply after, so the order of the data matters.
// It sees raw bytes: values that compare equal but are stored differently, such as 0.0 and -0.0,
// hash apart. Callers pass pointers, vectors and matrices one by one instead of whole structs,
// whose padding would add noise.
std::uint64_t mix(std::uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Whether two items are drawn with the very same surface: program, uniforms and textures.
bool sameSurface(const DrawItem& a, const DrawItem& b) {
    // Texture scale and offset are missing on purpose, because bakeBatch() writes them into the
    // vertices, and so is the model matrix. Anything else that drawLit() reads from an item must
    // be compared here, or a batch would draw all its members with the first one's value.
    return a.texture == b.texture && a.normalMap == b.normalMap && a.roughnessMap == b.roughnessMap && a.color == b.color &&
           a.emission == b.emission && a.roughness == b.roughness && a.metallic == b.metallic && a.bumpScale == b.bumpScale &&
           a.unlit == b.unlit && a.mesh->twoSided == b.mesh->twoSided;
}

// The members' triangles in world space with their textures' scale and offset applied, each
// still counter-clockwise around its outward normal (a mirrored member's are turned back).
std::shared_ptr<const MeshData> bakeBatch(const std::vector<const DrawItem*>& members) {
    auto out = std::make_shared<MeshData>();
    // Every member agrees on this, since sameSurface() compares it.
    out->twoSided = members.front()->mesh->twoSided;
    for (const DrawItem* d : members) {
        const MeshData& m = *d->mesh;
        // Normals take the inverse transpose, so they stay at right angles to the surface under
        // uneven scaling.
        const glm::mat3 normalMat = glm::mat3(glm::transpose(glm::inverse(d->model)));
        // Read before this member's vertices are appended, so that its indices land on its own
        // vertices.
        const auto base = static_cast<std::uint32_t>(out->vertexCount());
        const size_t n = m.vertexCount();
        for (size_t i = 0; i < n; ++i) {
            const float* v = &m.vertices[i * 8];
            const glm::vec3 p = glm::vec3(d->model * glm::vec4(v[0], v[1], v[2], 1.0f));
            const glm::vec3 nrm = normalMat * glm::vec3(v[3], v[4], v[5]);
            const glm::vec2 uv = glm::vec2(v[6], v[7]) * d->textureScale + d->textureOffset;
            out->vertices.insert(out->vertices.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y});
        }
        const bool mirrored = glm::determinant(glm::mat3(d->model)) < 0.0f;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            // A bad index would point into another member's vertices once the base is added, so
            // such a triangle is dropped.
            if (a >= n || b >= n || c >= n) continue;
            out->indices.insert(out->indices.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
        }
    }
    return out;
}

// Where in the shadow atlas a view lands: 4 × 4 tiles.
glm::vec4 tileRect(int view) {
    // View 5 falls in column 1 of row 1 and gives {0.25, 0.25, 0.25, 0}. The pixel position in
    // drawShadows() uses the same 4-wide layout and must change together with this one.
    const int side = 4;
    return {static_cast<float>(view % side) / side, static_cast<float>(view / side) / side, 1.0f / side, 0.0f};
}

// One tile's worth of shadow drawing. A range above zero lets drawShadows() skip meshes the light
// cannot reach; a directional light has no reach to test and leaves it at 0.
struct ShadowView {
    glm::mat4 viewProj{1.0f};
    glm::vec3 lightPos{0.0f};
    float range = 0.0f;  // 0: directional
};

// Per light of a frame: what the mesh programs need, computed once.
struct PreparedLight {
    const LightItem* item = nullptr;
    // The cone starts with an outer cosine of -2, lower than any real cosine, for lights that have
    // no cone. Only spot lights replace it and the cookie matrix.
    glm::vec4 pos{0.0f}, dir{0.0f}, color{0.0f}, cone{-2.0f, 1.0f, 0.0f, 0.0f};
    glm::mat4 cookieMat{1.0f};
    int firstView = -1;  // -1: no shadow
    LightSlot::Kind kind = LightSlot::Kind::Point;
};

}  // namespace

// All GL state of the renderer. The members with initialisers compile shaders as the object is
// built, so a GL context must be current by then, and still be current when it is destroyed.
// Uniforms, textures and buffers are kept between frames; quality, look and screenInv are copied
// from the frame at the start of render() and read by the helpers.
struct GlRenderer::Impl {
    GlProgram overlay{"overlay", shaders::kOverlayVertex, shaders::kOverlayFragment};
    GlProgram textProgram{"world text", shaders::kTextVertex, shaders::kTextFragment};
    std::unordered_map<std::string, std::unique_ptr<GlProgram>> meshPrograms;
    std::unordered_map<std::string, std::unique_ptr<GlProgram>> postPrograms;
    // The pass in which each program last received its per-pass uniforms. GL keeps uniform values
    // with the program, so setPassUniforms() needs to send them once per pass however many meshes
    // share the program.
    std::unordered_map<const GlProgram*, std::uint64_t> programPass;
    std::uint64_t passStamp = 0;
    std::map<const MeshData*, GpuMesh> meshes;
    // Keyed by image and by whether it is decoded from sRGB, so one image used both as a colour
    // and as data gets two textures.
    std::map<std::pair<const Image*, bool>, GpuTexture> textures;
    std::map<std::pair<const Image*, const Image*>, PackedMaps> packedMaps;
    std::shared_ptr<const Image> white = solidImage({255, 255, 255, 255});
    std::shared_ptr<const Image> flatNormal = solidImage({128, 128, 255, 255});
    std::shared_ptr<const Image> blood = bloodImage(256);
    std::shared_ptr<const Image> bloodBump = bloodBumpImage(256);
    // A vertex array without attributes, for the effects pass: core GL draws nothing unless a
    // vertex array is bound.
    GLuint emptyVao = 0;
    // Whether a mesh of the eye's view was seen last frame: a mesh that drew no pixel is
    // left out and only its box is tested, until the box shows again.
    struct Occlusion {
        GLuint query = 0;
        bool pending = false;   // a query was drawn and its answer not read yet
        bool hidden = false;
        std::uint64_t seen = 0; // the frame it was last met
    };
    // drawPass() keeps pointers to these entries while it adds more. An unordered_map leaves its
    // elements in place when it grows; a flat container would not.
    std::unordered_map<std::uint64_t, Occlusion> occlusion;
    std::uint64_t frameNumber = 0;
    // Small meshes that share a surface and their lights are drawn as one mesh baked in world
    // space: a software rasteriser spends far more on a draw call than on a box's twelve
    // triangles. Kept while the same members stand in the same places.
    struct Batch {
        std::shared_ptr<const MeshData> mesh;
        std::uint64_t used = 0;
    };
    std::unordered_map<std::uint64_t, Batch> batches;
    // The picture when effects or multisampling need one off screen.
    GLuint fbo = 0, colorTarget = 0, depthTarget = 0;
    // The multisampled picture is resolved into sceneTexture through this second framebuffer,
    // since a shader cannot read the multisampled renderbuffer.
    GLuint resolveFbo = 0, sceneTexture = 0;
    glm::ivec2 fboSize{0};
    int fboSamples = -1;
    bool fboPost = false;
    // Shadows: one depth atlas of 4 × 4 views, kept from frame to frame while nothing in a
    // view moved.
    GLuint shadowFbo = 0, shadowAtlas = 0;
    int shadowSize = 0;
    bool shadowFilter = true;  // the atlas's filter: linear (four texels a lookup) or nearest
    // A hash of what each atlas tile was last drawn from. Zero is stored to force a tile to be
    // drawn again.
    std::array<std::uint64_t, shaders::kShadowViews> shadowSignature{};
    std::array<glm::mat4, shaders::kShadowViews> shadowMats{};
    std::array<glm::vec4, shaders::kShadowViews> shadowTiles{};
    // The view depth at which each cascade ends. Depths beyond the shadow distance stay in the
    // last cascade because its end is set to 1e9.
    glm::vec4 cascadeSplits{1e9f};
    GLuint overlayVao = 0, overlayVbo = 0;
    GLuint textVao = 0, textVbo = 0;
    GLuint boxVao = 0, boxVbo = 0;    // the boxes of hidden meshes, in world space
    std::vector<float> boxVertices;
    GLuint fontTexture = 0;
    std::uint32_t fontVersion = 0;
    int fontSize = 0;
    // Overlay triangles waiting to be drawn with batchTexture and batchMode. quad() flushes them
    // when either changes.
    std::vector<OverlayVertex> batch;
    GLuint batchTexture = 0;
    int batchMode = 0;
    float maxAnisotropy = 1.0f;
    Quality quality;
    Look look;
    glm::vec2 screenInv{1.0f};

    // Records the vertex layouts of the three streamed buffers: overlay quads, world text and the
    // boxes of hidden meshes. Later code only binds the vertex array and refills the buffer, since
    // the attribute pointers remember which buffer they were set up with.
    Impl() {
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVbo);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        glGenVertexArrays(1, &textVao);
        glGenBuffers(1, &textVbo);
        glBindVertexArray(textVao);
        glBindBuffer(GL_ARRAY_BUFFER, textVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glGenVertexArrays(1, &boxVao);
        glGenBuffers(1, &boxVbo);
        glBindVertexArray(boxVao);
        glBindBuffer(GL_ARRAY_BUFFER, boxVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        glBindVertexArray(0);
        // Asking for the limit without support would raise a GL error, so it stays at 1 there and
        // texture() then leaves the anisotropy parameter alone.
        if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
            epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &maxAnisotropy);
        // Mesa's software rasterizer spends seconds a frame in anisotropic reads of some
        // surfaces (the house at 960x540: ten seconds and more a frame, against a fraction of
        // one without), which leaves the game unplayable; there the setting falls back to
        // plain mipmapped reads.
        if (isSoftwareRasterizer()) maxAnisotropy = 1.0f;
        // Errors raised during setup are cleared here so that the first frame does not report them
        // as its own.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // Frees the GL objects held as plain ids. The programs are members and delete themselves after
    // this body. Deleting id 0 is ignored by GL, so targets that were never made need no check.
    ~Impl() {
        for (auto& [k, m] : meshes) release(m);
        for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& [k, o] : occlusion) glDeleteQueries(1, &o.query);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &overlayVao);
        glDeleteBuffers(1, &overlayVbo);
        glDeleteVertexArrays(1, &textVao);
        glDeleteBuffers(1, &textVbo);
        glDeleteVertexArrays(1, &boxVao);
        glDeleteBuffers(1, &boxVbo);
        glDeleteTextures(1, &fontTexture);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowAtlas);
        releaseTarget();
    }

    static void release(const GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.skinVbo);
        glDeleteBuffers(1, &m.ebo);
    }

    void releaseTarget() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteFramebuffers(1, &resolveFbo);
        glDeleteRenderbuffers(1, &colorTarget);
        glDeleteRenderbuffers(1, &depthTarget);
        glDeleteTextures(1, &sceneTexture);
        // Zero is more than a marker here: binding framebuffer 0 means the window, so after this
        // call drawing to fbo goes straight to the window.
        fbo = resolveFbo = colorTarget = depthTarget = sceneTexture = 0;
    }

    // Drops GPU copies of meshes and images nobody holds any more.
    void collect() {
        // The maps hold weak pointers, so the cache does not keep a mesh or image alive by itself.
        // This runs at the start of a frame, before any reference into the maps is taken, because
        // erasing would leave such references dangling.
        std::erase_if(meshes, [](auto& e) {
            if (!e.second.owner.expired()) return false;
            release(e.second);
            return true;
        });
        std::erase_if(packedMaps, [](auto& e) { return e.second.normal.expired() || e.second.roughness.expired(); });
        std::erase_if(textures, [](auto& e) {
            if (!e.second.owner.expired()) return false;
            glDeleteTextures(1, &e.second.id);
            return true;
        });
    }

    // Finds or compiles the program for a set of features. The key must tell apart all variants
    // whose source differs, or two of them would share one program. A variant's first use compiles
    // in the middle of a frame, so the fewer distinct variants, the fewer pauses.
    GlProgram& program(const MeshVariant& v, RenderStats& stats) {
        auto& slot = meshPrograms[v.key()];
        if (!slot) {
            std::string vs = shaders::meshVertex(v), fs = shaders::meshFragment(v);
            slot = std::make_unique<GlProgram>(("mesh " + v.key()).c_str(), vs.c_str(), fs.c_str());
        }
        stats.programs = static_cast<int>(meshPrograms.size() + postPrograms.size());
        return *slot;
    }

    // Tangents follow the texture's u direction, so normal maps bend light the way they
    // were painted; w carries the handedness of the uv mapping.
    static std::vector<float> tangents(const MeshData& d) {
        const size_t n = d.vertexCount();
        // Each vertex sums the directions of the triangles that use it, so shared vertices get a
        // smooth average. The sums are not weighted evenly: a triangle with a stretched texture
        // pulls harder.
        std::vector<glm::vec3> tan(n, glm::vec3(0.0f)), bit(n, glm::vec3(0.0f));
        auto pos = [&](size_t i) { return glm::vec3(d.vertices[i * 8], d.vertices[i * 8 + 1], d.vertices[i * 8 + 2]); };
        auto uv = [&](size_t i) { return glm::vec2(d.vertices[i * 8 + 6], d.vertices[i * 8 + 7]); };
        for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
            size_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
            // Triangles with an index beyond the vertices are ignored here, as in bakeBatch().
            if (a >= n || b >= n || c >= n) continue;
            glm::vec3 e1 = pos(b) - pos(a), e2 = pos(c) - pos(a);
            glm::vec2 u1 = uv(b) - uv(a), u2 = uv(c) - uv(a);
            // Solves for the directions in which u and v grow. For corners (0,0,0), (1,0,0),
            // (0,1,0) with uvs (0,1), (1,1), (0,0), a picture standing upright, det is -1, sdir
            // comes out as (1,0,0) and tdir as (0,1,0). With a normal of +z that gives w = +1; a
            // picture laid on mirrored gives -1.
            float det = u1.x * u2.y - u2.x * u1.y;
            // A triangle whose uvs fall on a line or a point has no texture direction and would
            // divide by zero.
            if (std::abs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            // Image rows run down, so v grows downwards; the bitangent points up the picture.
            glm::vec3 sdir = (e1 * u2.y - e2 * u1.y) * r, tdir = -(e2 * u1.x - e1 * u2.x) * r;
            for (size_t i : {a, b, c}) {
                tan[i] += sdir;
                bit[i] += tdir;
            }
        }
        std::vector<float> out;
        out.reserve(n * 4);
        for (size_t i = 0; i < n; ++i) {
            glm::vec3 nrm{d.vertices[i * 8 + 3], d.vertices[i * 8 + 4], d.vertices[i * 8 + 5]};
            // Takes out the part along the normal, so the tangent lies in the surface.
            glm::vec3 t = tan[i] - nrm * glm::dot(nrm, tan[i]);
            // A vertex left without a direction still needs a unit tangent. Any direction across
            // the normal will do: up crossed with the normal, or the x axis when the normal is
            // nearly vertical and that product would shrink towards zero.
            if (glm::dot(t, t) < 1e-12f) t = glm::abs(nrm.y) < 0.9f ? glm::cross(glm::vec3(0, 1, 0), nrm) : glm::vec3(1, 0, 0);
            t = glm::normalize(t);
            float w = glm::dot(glm::cross(nrm, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
            out.insert(out.end(), {t.x, t.y, t.z, w});
        }
        return out;
    }

    // Uploads a mesh on first use and afterwards returns the stored copy. The data is taken as
    // fixed: a change to the vertices of a MeshData already uploaded is not noticed, so altered
    // geometry needs a new object. The reference stays valid while other meshes are added, since
    // std::map does not move its elements.
    const GpuMesh& gpuMesh(const std::shared_ptr<const MeshData>& data) {
        auto it = meshes.find(data.get());
        if (it != meshes.end() && !it->second.owner.expired()) return it->second;
        // An entry whose owner has expired belongs to an earlier mesh at the same address; its
        // buffers are freed before the new one takes the slot.
        if (it != meshes.end()) {
            release(it->second);
            meshes.erase(it);
        }
        GpuMesh m;
        m.owner = data;
        m.count = static_cast<GLsizei>(data->indices.size());
        m.twoSided = data->twoSided;
        m.skinned = data->skinned();
        const size_t n = data->vertexCount();
        if (n > 0) {
            // The box starts from the first vertex, not from zero, which would stretch it to the
            // origin. An empty mesh keeps a zero box.
            m.min = m.max = glm::vec3(data->vertices[0], data->vertices[1], data->vertices[2]);
            for (size_t i = 1; i < n; ++i) {
                glm::vec3 p{data->vertices[i * 8], data->vertices[i * 8 + 1], data->vertices[i * 8 + 2]};
                m.min = glm::min(m.min, p);
                m.max = glm::max(m.max, p);
            }
        }
        if (m.skinned) {
            // A skinned mesh moves beyond its rest pose.
            glm::vec3 grow = (m.max - m.min) * 0.25f;
            m.min -= grow;
            m.max += grow;
        }
        std::vector<float> interleaved;
        // Twelve floats a vertex: the eight of the source (position, normal, uv) followed by the
        // four of the tangent. The sizes and offsets below and the stride of 12 describe this
        // layout.
        interleaved.reserve(n * 12);
        std::vector<float> tan = tangents(*data);
        for (size_t i = 0; i < n; ++i) {
            interleaved.insert(interleaved.end(), data->vertices.begin() + static_cast<std::ptrdiff_t>(i * 8),
                               data->vertices.begin() + static_cast<std::ptrdiff_t>(i * 8 + 8));
            interleaved.insert(interleaved.end(), tan.begin() + static_cast<std::ptrdiff_t>(i * 4),
                               tan.begin() + static_cast<std::ptrdiff_t>(i * 4 + 4));
        }
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
        // The vertex array remembers the index buffer bound while it is bound itself, which is why
        // drawMesh() binds only the vertex array. For the same reason it is unbound at the end, so
        // that a later index buffer does not replace this one.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(std::uint32_t)),
                     data->indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 12 * sizeof(float);
        static const GLint sizes[4] = {3, 3, 2, 4};
        static const size_t offsets[4] = {0, 3, 6, 8};
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsets[a] * sizeof(float)));
        }
        // Skin data sits in its own buffer of eight floats a vertex, read as two groups of four by
        // attributes 4 and 5.
        if (m.skinned) {
            glGenBuffers(1, &m.skinVbo);
            glBindBuffer(GL_ARRAY_BUFFER, m.skinVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->skin.size() * sizeof(float)), data->skin.data(), GL_STATIC_DRAW);
            for (GLuint a = 4; a < 6; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>((a - 4) * 4 * sizeof(float)));
            }
        } else {
            glVertexAttrib4f(4, 0, 0, 0, 0);
            glVertexAttrib4f(5, 1, 0, 0, 0);
        }
        glBindVertexArray(0);
        return meshes[data.get()] = m;
    }

    // Returns the GL texture of an image, uploading it when the image is new, its version moved or
    // its address now belongs to another image. Changing the sampler settings alone does not
    // upload again. It binds to whichever texture unit is active when it has work to do and binds
    // nothing otherwise, so callers select the unit first and bind the returned id themselves.
    GLuint texture(const std::shared_ptr<const Image>& image, bool srgb = true) {
        // A missing or incomplete image is replaced by white, which multiplies to no change and
        // reads the same whether or not it is decoded from sRGB.
        if (!image || image->width <= 0 || image->height <= 0 ||
            image->rgba.size() < static_cast<size_t>(image->width * image->height * 4))
            return texture(white);
        auto& t = textures[{image.get(), srgb}];
        const float aniso = std::clamp(quality.anisotropy, 1.0f, maxAnisotropy);
        const bool fresh = !(t.id && !t.owner.expired() && t.version == image->version);
        const int trilinear = quality.trilinear ? 1 : 0;
        // Sampler settings belong to the texture object, so with the same image and the same
        // quality there is nothing to send.
        if (!fresh && t.anisotropy == aniso && t.mipBias == quality.mipBias && t.trilinear == trilinear) return t.id;
        if (!t.id) glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        if (fresh) {
            t.owner = image;
            t.version = image->version;
            // An sRGB format makes the sampler decode colours to linear light; pictures holding
            // data, such as normals, must be read as stored.
            glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image->width, image->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, image->rgba.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, image->smooth ? GL_LINEAR : GL_NEAREST);
        }
        // Reading one mip level instead of two halves a software sampler's work.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        !image->smooth ? GL_NEAREST : trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        if (maxAnisotropy > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, image->smooth ? aniso : 1.0f);
        // Smaller textures by quality: the bias makes the sampler read smaller mip levels.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, image->smooth ? quality.mipBias : 0.0f);
        t.anisotropy = aniso;
        t.mipBias = quality.mipBias;
        t.trilinear = trilinear;
        return t.id;
    }

    std::shared_ptr<const Image> normalWithRoughness(const std::shared_ptr<const Image>& normal, const std::shared_ptr<const Image>& roughness) {
        if (!normal || !roughness || !usable(*normal) || !usable(*roughness)) return nullptr;
        PackedMaps& p = packedMaps[{normal.get(), roughness.get()}];
        // The result is reused while both maps are the same objects at the same versions. Locking
        // the weak pointers guards against a new image at an old address. Packing walks every
        // texel on the CPU, so doing it each frame would be costly.
        if (!p.packed || p.normal.lock() != normal || p.roughness.lock() != roughness || p.normalVersion != normal->version ||
            p.roughnessVersion != roughness->version) {
            p.normal = normal;
            p.roughness = roughness;
            p.normalVersion = normal->version;
            p.roughnessVersion = roughness->version;
            p.packed = packRoughness(*normal, *roughness);
        }
        return p.packed;
    }

    // The off-screen picture: multisampled when the quality asks for it, and a plain
    // texture when the effects read it or it is drawn smaller than the window.
    void ensureTarget(glm::ivec2 size, int samples, bool asTexture) {
        // Nothing to do while size, sample count and use stay the same; otherwise everything is
        // released and made again, as GL storage is not resized in place.
        if (fboSize == size && fboSamples == samples && fboPost == asTexture) return;
        releaseTarget();
        fboSize = size;
        fboSamples = samples;
        fboPost = asTexture;
        // Without multisampling, effects or scaling no picture is needed. fbo stays 0 and the
        // passes draw into the window itself.
        if (samples == 0 && !asTexture) return;
        if (asTexture) {
            glGenTextures(1, &sceneTexture);
            glBindTexture(GL_TEXTURE_2D, sceneTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &depthTarget);
        glBindRenderbuffer(GL_RENDERBUFFER, depthTarget);
        if (samples > 0) {
            glGenRenderbuffers(1, &colorTarget);
            glBindRenderbuffer(GL_RENDERBUFFER, colorTarget);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorTarget);
            glBindRenderbuffer(GL_RENDERBUFFER, depthTarget);
            // Depth must have as many samples as colour, or the framebuffer is incomplete.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        } else {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture, 0);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthTarget);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw GlError("the off-screen picture cannot be made");
        // Only the combination needs a resolve target: a multisampled picture without later steps
        // resolves straight into the window, and a single-sampled one is drawn into sceneTexture
        // directly.
        if (samples > 0 && asTexture) {
            glGenFramebuffers(1, &resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void ensureShadowAtlas(int tile) {
        const int size = tile * 4;
        if (shadowAtlas && shadowSize == size) return;
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowAtlas);
        shadowSize = size;
        // New storage holds none of the old tiles, so every signature is cleared and every view is
        // drawn again.
        shadowSignature.fill(0);
        glGenTextures(1, &shadowAtlas);
        glBindTexture(GL_TEXTURE_2D, shadowAtlas);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        shadowFilter = true;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With a compare mode the sampler returns the result of the depth comparison instead of
        // the depth; with linear filtering it blends the results of neighbouring texels, which
        // softens the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowAtlas, 0);
        // The framebuffer has no colour attachment, so drawing and reading colour are turned off.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) throw GlError("the shadow atlas cannot be made");
        glViewport(0, 0, size, size);
        glClearDepth(1.0);
        // Depth 1 is the farthest value, so a tile nothing was drawn into casts no shadow.
        glClear(GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    static glm::mat4 projection(const CameraPass& pass, float aspect) {
        // The limits keep the matrix finite for odd cameras: the angle stays between 1 and 179
        // degrees, the near plane above zero and the far plane beyond the near one.
        return glm::perspective(glm::radians(std::clamp(pass.fieldOfView, 1.0f, 179.0f)), aspect, std::max(pass.nearClip, 1e-4f),
                                std::max(pass.farClip, pass.nearClip + 1e-3f));
    }

    // The views of the lights that cast shadows this frame, nearest the eye first, as
    // many as the atlas holds. Fills each prepared light's first view.
    std::vector<ShadowView> planShadows(const CameraPass& pass, float aspect, std::vector<PreparedLight>& lights) {
        std::vector<ShadowView> views;
        std::vector<PreparedLight*> casters;
        for (auto& l : lights) {
            if (l.item->shadows == LightItem::Shadows::None) continue;
            const bool directional = l.item->kind == LightKind::Directional;
            // Measured to the edge of the light's reach, not to the lamp. With a shadow distance
            // of 15, a light 30 away with a range of 10 is 20 away by this measure and gets no
            // shadow. Directional lights have no place and always pass.
            float dist = directional ? 0.0f : glm::length(l.item->position - pass.position) - l.item->range;
            if (dist > quality.shadowDistance) continue;
            casters.push_back(&l);
        }
        auto distance = [&](const PreparedLight* l) {
            // Directional lights sort last, so nearby lamps get their tiles first. The sort is
            // stable, so lights at equal distance do not swap places between frames.
            return l->item->kind == LightKind::Directional ? 1e9f : glm::length(l->item->position - pass.position);
        };
        std::stable_sort(casters.begin(), casters.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); });
        const int cascades = std::max(quality.shadowCascades, 1);
        for (PreparedLight* l : casters) {
            const LightItem& li = *l->item;
            const int need = li.kind == LightKind::Point ? 6 : li.kind == LightKind::Spot ? 1 : cascades;
            // A light gets all its views or none. The loop goes on after a refusal because a
            // smaller need may still fit: with two tiles left a point light's six do not, but a
            // later spot's one does.
            if (static_cast<int>(views.size()) + need > shaders::kShadowViews) continue;
            l->firstView = static_cast<int>(views.size());
            if (li.kind == LightKind::Spot) {
                // The view is 4 degrees wider than the light's cone, so the cone's rim lies inside
                // the tile and not on its border.
                glm::mat4 proj = glm::perspective(glm::radians(std::clamp(li.spotAngle + 4.0f, 2.0f, 170.0f)), 1.0f, 0.05f, std::max(li.range, 0.1f));
                views.push_back({proj * glm::lookAt(li.position, li.position + li.direction, upFor(li.direction)), li.position, li.range});
            } else if (li.kind == LightKind::Point) {
                // Six views of 90 degrees close up into a cube around the lamp. They take
                // consecutive tiles from firstView in this order, so a face is found by adding its
                // index.
                static const glm::vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
                glm::mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, 0.05f, std::max(li.range, 0.1f));
                for (auto& d : dirs) views.push_back({proj * glm::lookAt(li.position, li.position + d, upFor(d)), li.position, li.range});
            } else {
                // Cascades split the shadow distance so that near shadows get most texels.
                const float far = std::min(quality.shadowDistance, pass.farClip);
                const float near = std::max(pass.nearClip, 0.05f);
                const glm::mat4 invView = glm::inverse(pass.view);
                const float tanY = std::tan(glm::radians(std::clamp(pass.fieldOfView, 1.0f, 179.0f)) * 0.5f), tanX = tanY * aspect;
                float from = near;
                for (int c = 0; c < cascades; ++c) {
                    float f = static_cast<float>(c + 1) / static_cast<float>(cascades);
                    // Halfway between a logarithmic and an even split. With near 0.1, far 40 and
                    // two cascades, the first ends at 0.5 * 2 + 0.5 * 20.05 = 11.025: the
                    // logarithmic split alone would end it at 2, the even one at 20.05.
                    float to = 0.5f * (near * std::pow(far / near, f)) + 0.5f * (near + (far - near) * f);
                    if (c < 4) cascadeSplits[c] = to;
                    float mid = (from + to) * 0.5f;
                    glm::vec3 centre = glm::vec3(invView * glm::vec4(0, 0, -mid, 1));
                    // A sphere around the slice, reaching from its middle to a far corner. Its
                    // size does not depend on where the camera looks, so the texel size stays
                    // constant as the view turns and the snapping below can work.
                    float radius = glm::length(glm::vec3(to * tanX, to * tanY, to - mid));
                    glm::vec3 dir = glm::normalize(li.direction);
                    // The light's eye is set 30 units behind the sphere, so things outside the
                    // slice but towards the light still cast into it. The far plane at 2 * radius
                    // + 60 leaves the same 30 units on the other side.
                    glm::mat4 view = glm::lookAt(centre - dir * (radius + 30.0f), centre, upFor(dir));
                    // Moving in whole texels keeps the shadow edges from crawling.
                    float texel = 2.0f * radius / static_cast<float>(quality.shadowTile);
                    glm::vec4 o = view * glm::vec4(0, 0, 0, 1);
                    view = glm::translate(glm::mat4(1.0f), glm::vec3(std::fmod(o.x, texel) * -1.0f, std::fmod(o.y, texel) * -1.0f, 0)) * view;
                    glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + 60.0f);
                    views.push_back({proj * view, centre, 0.0f});
                    from = to;
                }
                // The last cascade takes every depth beyond its start, and unused entries never
                // end a cascade early.
                for (int c = cascades - 1; c < 4; ++c) cascadeSplits[c] = 1e9f;
            }
        }
        return views;
    }

    // Brings the atlas up to date for this frame's views. A tile is drawn again only when its view
    // matrix or the meshes seen from it changed; matrices and tile rectangles are written for each
    // view in any case, because the mesh programs read them even when the picture is reused.
    void drawShadows(const std::vector<ShadowView>& views, const std::vector<const DrawItem*>& items, RenderStats& stats) {
        if (views.empty()) return;
        ensureShadowAtlas(quality.shadowTile);
        stats.shadowMapSize = shadowSize;
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        // Culling is off, so thin and open meshes cast from both sides whichever way their
        // triangles wind.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth a little away from the light, so that a lit surface does not
        // shadow itself through rounding.
        glPolygonOffset(1.5f, 2.0f);
        glEnable(GL_SCISSOR_TEST);
        for (size_t v = 0; v < views.size(); ++v) {
            const ShadowView& sv = views[v];
            const glm::vec4 tile = tileRect(static_cast<int>(v));
            // The fourth number is half a texel as a fraction of the tile.
            shadowTiles[v] = {tile.x, tile.y, tile.z, 0.5f / static_cast<float>(quality.shadowTile)};
            shadowMats[v] = kToTexture * sv.viewProj;
            Frustum frustum(sv.viewProj);
            std::vector<const DrawItem*> casters;
            // The signature covers everything that shapes the tile: the view, then each caster's
            // mesh, place and bones in item order. A mesh is identified by its address. A new
            // input to the depth drawing has to be mixed in as well, or tiles would go stale.
            std::uint64_t sig = mix(1469598103934665603ull, &sv.viewProj, sizeof sv.viewProj);
            for (const DrawItem* item : items) {
                if (!item->castShadows || item->color.a < 0.5f || item->unlit) continue;
                const GpuMesh& m = gpuMesh(item->mesh);
                glm::vec3 wmin, wmax;
                worldBox(item->model, m.min, m.max, wmin, wmax);
                // The frustum's far plane is flat, while the light's reach is a sphere, so this
                // drops meshes in the corners that the frustum test would keep.
                if (sv.range > 0.0f && boxDistance(sv.lightPos, wmin, wmax) > sv.range) continue;
                if (!frustum.sees(wmin, wmax)) continue;
                casters.push_back(item);
                const void* id = item->mesh.get();
                sig = mix(sig, &id, sizeof id);
                sig = mix(sig, &item->model, sizeof item->model);
                if (!item->bones.empty()) sig = mix(sig, item->bones.data(), item->bones.size() * sizeof(glm::mat4));
            }
            if (shadowSignature[v] == sig) continue;  // nothing in this view moved
            shadowSignature[v] = sig;
            const int px = quality.shadowTile;
            const int x = static_cast<int>(v % 4) * px, y = static_cast<int>(v / 4) * px;
            glViewport(x, y, px, px);
            // glClear ignores the viewport. Without the scissor it would wipe the neighbouring
            // tiles, including those kept from earlier frames.
            glScissor(x, y, px, px);
            glClear(GL_DEPTH_BUFFER_BIT);
            ++stats.shadowViews;
            for (const DrawItem* item : casters) {
                MeshVariant var;
                var.depthOnly = true;
                // The bone count per vertex is part of the variant, so rigid meshes get a program
                // without skinning. Zero is also used when a mesh has skin data but the item
                // brings no bones.
                var.bones = item->bones.empty() || !gpuMesh(item->mesh).skinned ? 0 : std::clamp(quality.bonesPerVertex, 1, 4);
                GlProgram& p = program(var, stats);
                p.use();
                p.set("uViewProj", sv.viewProj);
                drawMesh(p, *item, stats);
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Views no light uses any more are drawn afresh when one does.
        for (size_t v = views.size(); v < shadowSignature.size(); ++v) shadowSignature[v] = 0;
    }

    // Model, skin and the draw itself, for any mesh program.
    void drawMesh(GlProgram& p, const DrawItem& item, RenderStats& stats) {
        // The program must already be in use. Both this and the upload on first use go through
        // gpuMesh(), so calling it again costs a map lookup.
        const GpuMesh& m = gpuMesh(item.mesh);
        p.set("uModel", item.model);
        if (m.skinned && !item.bones.empty())
            p.setArray("uBones[0]", item.bones.data(), std::min<int>(static_cast<int>(item.bones.size()), shaders::kMaxBones));
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += m.count / 3;
    }

    std::vector<PreparedLight> prepareLights(const CameraPass& pass) {
        std::vector<PreparedLight> out;
        for (auto& l : pass.lights) {
            if (l.intensity <= 0.0f) continue;
            PreparedLight p;
            // Points into the pass's own light list, so a PreparedLight is good only while the
            // frame being rendered exists.
            p.item = &l;
            p.kind = l.kind == LightKind::Directional ? LightSlot::Kind::Directional
                     : l.kind == LightKind::Spot      ? LightSlot::Kind::Spot
                                                      : LightSlot::Kind::Point;
            glm::vec3 dir = glm::length(l.direction) > 0 ? glm::normalize(l.direction) : glm::vec3(0, 0, 1);
            p.pos = glm::vec4(l.position, 1.0f);
            // The inverse of the range travels in the fourth component; the lower limit keeps a
            // zero range from dividing by zero.
            p.dir = glm::vec4(dir, 1.0f / std::max(l.range, 1e-3f));
            p.color = glm::vec4(toLinear(l.color) * l.intensity, 0.0f);
            if (l.kind == LightKind::Spot) {
                float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
                // A spot fades between two angles. For spotAngle 60 the half angle is 30 degrees:
                // outer is cos 30 = 0.866, inner is cos 22.5 = 0.924, and the stored factor 1 /
                // (inner - outer) is about 17.3. A cookie starts the fade nearer the middle, at
                // 0.55 of the half angle.
                float outer = std::cos(half), inner = std::cos(half * (l.cookie ? 0.55f : 0.75f));
                p.cone = {outer, 1.0f / std::max(inner - outer, 1e-4f), 0, 0};
                glm::mat4 proj = glm::perspective(2.0f * half, 1.0f, 0.05f, std::max(l.range, 0.1f));
                p.cookieMat = kToTexture * proj * glm::lookAt(l.position, l.position + dir, upFor(dir));
            }
            out.push_back(p);
        }
        return out;
    }

    // The lights one object gets: the strongest on it, shadowed ones first.
    std::vector<const PreparedLight*> lightsFor(const std::vector<PreparedLight>& lights, glm::vec3 wmin, glm::vec3 wmax) {
        std::vector<std::pair<float, const PreparedLight*>> scored;
        for (auto& l : lights) {
            if (l.kind == LightSlot::Kind::Directional) {
                scored.emplace_back(l.item->intensity, &l);
                continue;
            }
            // Measured to the nearest point of the box, so a large floor is lit by a lamp above
            // any part of it. A lamp inside the box has distance 0 and counts in full.
            float d = boxDistance(l.item->position, wmin, wmax);
            if (d >= l.item->range) continue;
            float x = d / l.item->range;
            // An estimate of the light's strength on the object, for ranking only. Intensity 2
            // with range 10 at distance 5 gives x = 0.5 and 2 * 0.5 / (1 + 2.25) = 0.31; at the
            // edge of the range it reaches 0.
            scored.emplace_back(l.item->intensity * (1.0f - x) / (1.0f + 9.0f * x * x), &l);
        }
        std::stable_sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
        // Bounded by kMaxLights as well as by quality, since drawLit() fills arrays of that size
        // without checking again.
        const size_t cap = static_cast<size_t>(std::clamp(quality.maxLightsPerObject, 1, shaders::kMaxLights));
        if (scored.size() > cap) scored.resize(cap);
        std::vector<const PreparedLight*> out;
        for (auto& s : scored) out.push_back(s.second);
        // A stable order keeps the number of programs small.
        std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) {
            // A variant's key depends on the order of its lights: a point and then a spot would
            // compile apart from a spot and then a point. Sorting by these features gives both one
            // program. Lights of equal rank keep their order by strength.
            auto rank = [](const PreparedLight* l) { return (l->firstView >= 0 ? 0 : 8) + static_cast<int>(l->kind) * 2 + (l->item->cookie ? 0 : 1); };
            return rank(a) < rank(b);
        });
        return out;
    }

    void setPassUniforms(GlProgram& p, const CameraPass& pass, const glm::mat4& viewProj, int shadowViews) {
        // passStamp moves once per pass and starts that pass at 1 or more, so a program not seen
        // before, with a stamp of 0, is always set up.
        if (programPass[&p] == passStamp) return;
        programPass[&p] = passStamp;
        p.set("uViewProj", viewProj);
        p.set("uCameraPos", pass.position);
        // The view looks down its own negative z, so this turns that direction back into world
        // space; the zero w leaves the translation out.
        p.set("uCameraForward", glm::vec3(glm::inverse(pass.view) * glm::vec4(0, 0, -1, 0)));
        p.set("uAmbient", toLinear(pass.ambient));
        p.set("uFogColor", toLinear(pass.fog.color));
        p.set("uFogRange", glm::vec2(pass.fog.start, pass.fog.end));
        p.set("uLook", glm::vec4(look.exposure, std::clamp(look.vignette, 0.0f, 1.0f), std::clamp(look.grain, 0.0f, 1.0f) * 0.25f, look.time));
        p.set("uScreenInv", screenInv);
        // The fixed texture units: 0 colour, 1 normal map, 2 roughness, 3 cookie, 4 shadow atlas.
        // drawLit() and drawPass() activate these same numbers before binding.
        p.set("uTexture", 0);
        p.set("uNormalMap", 1);
        p.set("uRoughnessMap", 2);
        p.set("uCookie", 3);
        p.set("uShadowAtlas", 4);
        // With no shadow views this frame the matrices are left alone, as no light in the pass has
        // a first view to look them up by.
        if (shadowViews > 0) {
            p.setArray("uShadowMat[0]", shadowMats.data(), shadowViews);
            p.setArray("uShadowTile[0]", shadowTiles.data(), shadowViews);
            p.set("uCascadeSplits", cascadeSplits);
        }
    }

    void drawItem(const DrawItem& item, const CameraPass& pass, const glm::mat4& viewProj, const std::vector<PreparedLight>& lights,
                  int shadowViews, glm::vec3 wmin, glm::vec3 wmax, RenderStats& stats) {
        std::vector<const PreparedLight*> mine;
        // Unlit items get an empty list, which also leaves the light arrays out of drawLit().
        if (!item.unlit) mine = lightsFor(lights, wmin, wmax);
        drawLit(item, pass, viewProj, mine, shadowViews, stats);
    }

    // `mine`: the lights the item gets, strongest first (none when it is unlit).
    void drawLit(const DrawItem& item, const CameraPass& pass, const glm::mat4& viewProj, const std::vector<const PreparedLight*>& mine,
                 int shadowViews, RenderStats& stats) {
        const GpuMesh& m = gpuMesh(item.mesh);
        MeshVariant var;
        var.lightCount = static_cast<int>(mine.size());
        var.cascades = std::max(quality.shadowCascades, 1);
        // Slots follow the order of `mine`, and the uniform arrays below are filled in that same
        // order; slot i of the variant and element i of each array must describe the same light.
        for (size_t i = 0; i < mine.size(); ++i) {
            LightSlot& s = var.lights[i];
            s.kind = mine[i]->kind;
            s.shadowed = mine[i]->firstView >= 0;
            s.soft = s.shadowed && mine[i]->item->shadows == LightItem::Shadows::Soft;
            s.cookie = s.kind == LightSlot::Kind::Spot && mine[i]->item->cookie != nullptr;
        }
        var.texture = item.texture != nullptr;
        // Low surface quality drops normal and roughness maps from the variant, so their textures
        // are neither sampled nor bound.
        var.normalMap = item.normalMap != nullptr && !item.unlit && quality.surfaceDetail;
        var.roughnessMap = item.roughnessMap != nullptr && !item.unlit && quality.surfaceDetail;
        var.specular = quality.surfaceDetail;
        var.lean = !quality.surfaceDetail;
        std::shared_ptr<const Image> bump = item.normalMap;
        // When both maps are present and usable they are merged into one texture, which spares the
        // shader a fetch per pixel. If packing is refused, `bump` is still the plain normal map
        // and the two are bound separately.
        if (var.normalMap && var.roughnessMap)
            if (auto packed = normalWithRoughness(item.normalMap, item.roughnessMap)) {
                bump = std::move(packed);
                var.roughnessMap = false;
                var.roughnessInNormal = true;
            }
        var.bones = m.skinned && !item.bones.empty() ? std::clamp(quality.bonesPerVertex, 1, 4) : 0;
        var.fog = pass.fog.enabled;
        var.unlit = item.unlit;
        GlProgram& p = program(var, stats);
        p.use();
        setPassUniforms(p, pass, viewProj, shadowViews);
        // Keeps normals at right angles to the surface when the model is scaled unevenly.
        p.set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(item.model))));
        p.set("uColor", glm::vec4(toLinear(glm::vec3(item.color)), item.color.a));
        // Colours are authored in sRGB and lit in linear light, so they are converted here; alpha
        // is a coverage and passes unchanged.
        p.set("uEmission", toLinear(item.emission));
        p.set("uMaterial", glm::vec4(item.roughness, std::clamp(item.metallic, 0.0f, 1.0f), item.bumpScale, 0.0f));
        p.set("uUvTransform", glm::vec4(item.textureScale, item.textureOffset));
        if (!mine.empty()) {
            std::array<glm::vec4, shaders::kMaxLights> pos, dir, col, cone, info;
            std::array<glm::mat4, shaders::kMaxLights> cookies, lightShadowMats;
            std::array<glm::vec4, shaders::kMaxLights> lightShadowTiles;
            for (size_t i = 0; i < mine.size(); ++i) {
                pos[i] = mine[i]->pos;
                dir[i] = mine[i]->dir;
                col[i] = mine[i]->color;
                cone[i] = mine[i]->cone;
                cookies[i] = mine[i]->cookieMat;
                // An unshadowed light has firstView -1. It is raised to 0 only to keep the index
                // in range; the variant's `shadowed` flag is what decides whether the shader looks
                // at it.
                info[i] = {static_cast<float>(std::max(mine[i]->firstView, 0)), std::max(mine[i]->item->shadowBias, 0.0f), 0, 0};
                const auto view = static_cast<size_t>(std::clamp(mine[i]->firstView, 0, shaders::kShadowViews - 1));
                lightShadowMats[i] = shadowMats[view];
                lightShadowTiles[i] = shadowTiles[view];
            }
            const int n = var.lightCount;
            // GL names an array uniform by its first element, hence the [0].
            p.setArray("uLightPos[0]", pos.data(), n);
            p.setArray("uLightDir[0]", dir.data(), n);
            p.setArray("uLightColor[0]", col.data(), n);
            p.setArray("uLightCone[0]", cone.data(), n);
            if (shadowViews > 0) {
                p.setArray("uShadowInfo[0]", info.data(), n);
                p.setArray("uLightShadowMat[0]", lightShadowMats.data(), n);
                p.setArray("uLightShadowTile[0]", lightShadowTiles.data(), n);
            }
            bool anyCookie = false;
            for (int i = 0; i < n; ++i) anyCookie = anyCookie || var.lights[i].cookie;
            // The cookie is picked from the same list of lights and read as stored, without sRGB
            // decoding.
            if (anyCookie) {
                p.setArray("uCookieMat[0]", cookies.data(), n);
                glActiveTexture(GL_TEXTURE3);
                const LightItem* withCookie = nullptr;
                for (auto* l : mine)
                    if (l->item->cookie) withCookie = l->item;
                glBindTexture(GL_TEXTURE_2D, texture(withCookie ? withCookie->cookie : white, false));
            }
        }
        if (var.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture(item.texture, true));
        }
        if (var.normalMap) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, texture(bump, false));
        }
        if (var.roughnessMap) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, texture(item.roughnessMap, false));
        }
        // A mirrored transform turns the winding around; keep gl_FrontFacing meaning "outside".
        float det = glm::determinant(glm::mat3(pass.view)) * glm::determinant(glm::mat3(item.model));
        // The view's handedness counts too: a mirrored mesh under a mirroring view has a positive
        // product and keeps the usual winding.
        glFrontFace(det < 0 ? GL_CW : GL_CCW);
        if (m.twoSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        drawMesh(p, item, stats);
    }

    static glm::ivec4 viewportOf(const CameraPass& pass, glm::ivec2 size) {
        // The pass gives its viewport as fractions of the picture: (0.5, 0, 0.5, 1) on 1280x720
        // becomes (640, 0, 640, 720).
        return {std::lround(pass.viewport.x * static_cast<float>(size.x)), std::lround(pass.viewport.y * static_cast<float>(size.y)),
                std::lround(pass.viewport.z * static_cast<float>(size.x)), std::lround(pass.viewport.w * static_cast<float>(size.y))};
    }

    // Shadows are planned and drawn once a frame, for the first camera (the eye); later
    // passes (the arms' camera) read the same atlas for the same lights.
    std::vector<PreparedLight> shadowLights;
    int shadowViewCount = 0;

    void prepareShadows(const Frame& frame, glm::ivec2 size, RenderStats& stats) {
        // Cleared first, so that a frame without passes or with an empty view does not keep lights
        // pointing into an earlier frame.
        shadowLights.clear();
        shadowViewCount = 0;
        if (frame.passes.empty()) return;
        const CameraPass& pass = frame.passes.front();
        glm::ivec4 vp = viewportOf(pass, size);
        if (vp.z <= 0 || vp.w <= 0) return;
        // planShadows() writes each light's first view into this list, and drawPass() later reuses
        // it for the eye's pass and matches the other passes' lights against it.
        shadowLights = prepareLights(pass);
        std::vector<ShadowView> views = planShadows(pass, static_cast<float>(vp.z) / static_cast<float>(vp.w), shadowLights);
        // Takes all items of the eye's pass, not just those in view, because something behind the
        // camera can still throw a shadow into the picture.
        std::vector<const DrawItem*> all;
        for (auto& item : pass.items)
            if (item.mesh && !item.mesh->indices.empty()) all.push_back(&item);
        drawShadows(views, all, stats);
        shadowViewCount = static_cast<int>(views.size());
    }

    // Meshes worth testing: enough triangles that leaving them out saves more than the test
    // of their box costs, and not around the eye (a box the eye is in always shows).
    static bool worthTesting(const GpuMesh& m, glm::vec3 min, glm::vec3 max, glm::vec3 eye) {
        constexpr GLsizei kMinIndices = 64 * 3;
        // The margin is wider than the growth testHiddenBoxes() gives a box. If the eye were
        // inside the box, the near plane could cut its front faces away and the test could miss a
        // mesh that is in plain sight.
        const glm::vec3 margin = (max - min) * 0.05f + 0.3f;
        const bool around = glm::all(glm::greaterThan(eye, min - margin)) && glm::all(glm::lessThan(eye, max + margin));
        return m.count >= kMinIndices && !around;
    }

    // The same mesh at the same place is the same thing from frame to frame; a moved one
    // starts afresh as seen.
    static std::uint64_t occlusionKey(const DrawItem& item, glm::vec3 min, glm::vec3 max) {
        const void* mesh = item.mesh.get();
        std::uint64_t h = mix(1469598103934665603ull, &mesh, sizeof mesh);
        // Corners are rounded to hundredths of a unit, so 1.234 becomes 123. Tiny jitter mostly
        // keeps the key, while a real move makes a new one, which starts as not hidden and is
        // therefore drawn.
        const glm::ivec3 a = glm::ivec3(glm::round(min * 100.0f)), b = glm::ivec3(glm::round(max * 100.0f));
        h = mix(h, &a, sizeof a);
        return mix(h, &b, sizeof b);
    }

    // Last frame's answer for a tested mesh; a query not answered yet counts as seen.
    Occlusion& occlusionOf(std::uint64_t key) {
        // A new entry has no query yet. The reference is kept by the caller for the rest of the
        // pass.
        Occlusion& o = occlusion[key];
        if (!o.query) glGenQueries(1, &o.query);
        if (o.pending) {
            GLuint ready = 0;
            // Asks whether the answer is there before reading it, since reading an unfinished
            // query would stall the CPU until the GPU catches up.
            glGetQueryObjectuiv(o.query, GL_QUERY_RESULT_AVAILABLE, &ready);
            if (ready) {
                GLuint any = 0;
                glGetQueryObjectuiv(o.query, GL_QUERY_RESULT, &any);
                o.hidden = any == 0;
            } else {
                // Drawing something hidden costs time; leaving out something visible would show as
                // a hole. So doubt counts as visible.
                o.hidden = false;
            }
            o.pending = false;
        }
        // Marks the entry as in use, or dropOldOcclusion() would delete its query.
        o.seen = frameNumber;
        return o;
    }

    // Tests the boxes of the meshes left out, against the depth of everything drawn.
    void testHiddenBoxes(const std::vector<std::pair<Occlusion*, std::pair<glm::vec3, glm::vec3>>>& boxes, const glm::mat4& viewProj,
                         RenderStats& stats) {
        if (boxes.empty()) return;
        MeshVariant var;
        var.depthOnly = true;
        GlProgram& p = program(var, stats);
        p.use();
        p.set("uViewProj", viewProj);
        // Every box in world space in one buffer, each drawn on its own for its own answer:
        // the program's uniforms stay as they are from one box to the next.
        p.set("uModel", glm::mat4(1.0f));
        // The bits of a corner number choose its side: 4 for x, 2 for y, 1 for z. Corner 5 is high
        // x, low y, high z. The list holds two triangles for each of the six faces.
        static const int corners[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                        2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        boxVertices.clear();
        for (auto& [o, b] : boxes) {
            // Grown by 1 % and a hundredth of a unit on each side, so that a flat mesh still has a
            // box with volume and one lying against a wall is not lost in the wall's depth.
            const glm::vec3 grow = (b.second - b.first) * 0.01f + 0.01f;
            const glm::vec3 lo = b.first - grow, hi = b.second + grow;
            for (int c : corners) boxVertices.insert(boxVertices.end(), {c & 4 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 1 ? hi.z : lo.z});
        }
        // The boxes must leave no trace in the picture. With colour and depth writes off, the
        // depth test still runs and the query counts what passes it.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(boxVao);
        glBindBuffer(GL_ARRAY_BUFFER, boxVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxVertices.size() * sizeof(float)), boxVertices.data(), GL_STREAM_DRAW);
        GLint first = 0;
        for (auto& entry : boxes) {
            Occlusion* o = entry.first;
            // One query per box. The answer is read when the same mesh is next met: if any sample
            // passed, it is drawn again from that frame on. A mesh coming into view can thus
            // appear a frame late.
            glBeginQuery(GL_ANY_SAMPLES_PASSED, o->query);
            glDrawArrays(GL_TRIANGLES, first, 36);
            glEndQuery(GL_ANY_SAMPLES_PASSED);
            o->pending = true;
            first += 36;
        }
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    void dropOldOcclusion() {
        std::erase_if(occlusion, [&](auto& e) {
            // Kept for 120 frames after the last meeting, so looking away for a moment does not
            // lose the answer. An entry last seen in frame 100 goes in frame 220.
            if (e.second.seen + 120 > frameNumber) return false;
            glDeleteQueries(1, &e.second.query);
            return true;
        });
        // A batch with a member that moves is made afresh every frame; only the last few are
        // worth keeping.
        std::erase_if(batches, [&](auto& e) { return e.second.used + 8 <= frameNumber; });
    }

    // Only small meshes that stay as they are gain from sharing a draw; big ones are worth
    // their own (and their own occlusion test).
    static bool batchable(const GpuMesh& m, const DrawItem& item) {
        // The same limit as in worthTesting(), from the other side: a mesh is either large enough
        // to be tested or small enough to share a draw, not both. Skinned meshes are left out
        // because their vertices are placed by bones in the shader and cannot be baked in advance.
        constexpr GLsizei kMaxIndices = 64 * 3;
        return !m.skinned && item.bones.empty() && m.count < kMaxIndices;
    }

    const std::shared_ptr<const MeshData>& batchMesh(std::vector<const DrawItem*>& members) {
        // In the pass's own order, so the same members make the same batch whichever is nearest.
        std::sort(members.begin(), members.end());
        // The key covers all that bakeBatch() reads from a member: mesh, place, texture scale and
        // offset. The surface is not part of it, because the baked mesh holds no colours or
        // textures, so two batches differing only in surface may share one.
        std::uint64_t h = 1469598103934665603ull;
        for (const DrawItem* d : members) {
            const void* mesh = d->mesh.get();
            h = mix(h, &mesh, sizeof mesh);
            h = mix(h, &d->model, sizeof d->model);
            h = mix(h, &d->textureScale, sizeof d->textureScale);
            h = mix(h, &d->textureOffset, sizeof d->textureOffset);
        }
        Batch& b = batches[h];
        // Baked once and then reused while the key matches. When the batch is dropped its mesh
        // expires, and collect() frees the GPU copy at the start of a later frame.
        if (!b.mesh) b.mesh = bakeBatch(members);
        b.used = frameNumber;
        return b.mesh;
    }

    void drawPass(const CameraPass& pass, glm::ivec2 size, bool first, RenderStats& stats) {
        glm::ivec4 vp = viewportOf(pass, size);
        // A viewport that rounds to nothing would also divide by zero in the aspect ratio.
        if (vp.z <= 0 || vp.w <= 0) return;
        const float aspect = static_cast<float>(vp.z) / static_cast<float>(vp.w);
        const glm::mat4 viewProj = projection(pass, aspect) * pass.view;
        // The eye's lights were prepared together with the shadows and already know their views.
        // Later passes prepare their own, then copy the first view from the eye's light with the
        // same id; an id of 0 marks a light that cannot be matched.
        std::vector<PreparedLight> lights = first ? shadowLights : prepareLights(pass);
        if (!first)
            for (auto& l : lights)
                for (auto& s : shadowLights)
                    if (l.item->id != 0 && s.item->id == l.item->id) l.firstView = s.firstView;
        std::vector<const DrawItem*> all;
        for (auto& item : pass.items)
            if (item.mesh && !item.mesh->indices.empty()) all.push_back(&item);
        const int shadowViews = shadowViewCount;
        glActiveTexture(GL_TEXTURE4);
        // Stays bound to unit 4 for the whole pass; drawLit() uses only the units below it.
        glBindTexture(GL_TEXTURE_2D, shadowAtlas);
        if (shadowAtlas && shadowFilter != quality.shadowFiltering) {
            shadowFilter = quality.shadowFiltering;
            const GLint f = shadowFilter ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(vp.x, vp.y, vp.z, vp.w);
        // glClear ignores the viewport, so the scissor keeps a pass with a smaller viewport from
        // wiping the picture around it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        glm::vec3 bg = glm::clamp(pass.background, 0.0f, 1.0f);
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        // glClear obeys the depth mask, so it has to be on for the depth to be cleared. A pass
        // that keeps the colour still starts with fresh depth and therefore draws over the earlier
        // passes.
        glDepthMask(GL_TRUE);
        glClear(pass.clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        // Marks the per-pass uniforms of all programs as out of date; it must come before the
        // first drawLit() of the pass.
        ++passStamp;

        struct Visible {
            const DrawItem* item;
            float depth;
            glm::vec3 min, max;
        };
        Frustum frustum(viewProj);
        // Items with an alpha under 0.999 go to the transparent list, are blended later, and take
        // no part in occlusion tests, batches or the prepass.
        std::vector<Visible> opaque, transparent;
        for (const DrawItem* item : all) {
            const GpuMesh& m = gpuMesh(item->mesh);
            glm::vec3 wmin, wmax;
            worldBox(item->model, m.min, m.max, wmin, wmax);
            if (!frustum.sees(wmin, wmax)) {
                ++stats.culled;
                continue;
            }
            float depth = glm::length((wmin + wmax) * 0.5f - pass.position);
            (item->color.a < 0.999f ? transparent : opaque).push_back({item, depth, wmin, wmax});
        }
        // Near things first, so the depth test spares the shading of what they hide.
        std::sort(opaque.begin(), opaque.end(), [](auto& a, auto& b) { return a.depth < b.depth; });
        // The eye's view leaves out the meshes that showed nothing last frame (the rooms
        // behind the walls): their triangles are most of what a frame sets up.
        std::vector<Occlusion*> tested(opaque.size(), nullptr);
        std::vector<std::pair<Occlusion*, std::pair<glm::vec3, glm::vec3>>> hiddenBoxes;
        if (first) {
            for (size_t i = 0; i < opaque.size(); ++i) {
                const Visible& v = opaque[i];
                // Meshes not worth a test keep a null entry in `tested` and are always drawn when
                // in the frustum.
                if (!worthTesting(gpuMesh(v.item->mesh), v.min, v.max, pass.position)) continue;
                tested[i] = &occlusionOf(occlusionKey(*v.item, v.min, v.max));
                if (tested[i]->hidden) {
                    // A mesh left out is still tested by its box at the end of the opaque drawing,
                    // otherwise it could not come back.
                    hiddenBoxes.push_back({tested[i], {v.min, v.max}});
                    ++stats.occluded;
                }
            }
        }
        auto leftOut = [&](size_t i) { return tested[i] && tested[i]->hidden; };
        // Blending depends on order, so see-through things are drawn from far to near.
        std::sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.depth > b.depth; });
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        const float cotHalf = 1.0f / std::tan(glm::radians(std::clamp(pass.fieldOfView, 1.0f, 179.0f)) * 0.5f);
        // What is drawn, nearest first: single items, and batches of small meshes with one
        // surface and one set of lights, placed where their nearest member was.
        struct Unit {
            const DrawItem* item;
            std::vector<const PreparedLight*> lights;
            Occlusion* tested;
            bool prepass;
            std::vector<const DrawItem*> members;
        };
        std::vector<Unit> units;
        units.reserve(opaque.size());
        for (size_t i = 0; i < opaque.size(); ++i) {
            if (leftOut(i)) continue;
            const Visible& v = opaque[i];
            const GpuMesh& m = gpuMesh(v.item->mesh);
            std::vector<const PreparedLight*> mine;
            // The list is compared as a whole when looking for a batch; the pointers lead into the
            // one `lights` vector, so equal lists mean equal lights.
            if (!v.item->unlit) mine = lightsFor(lights, v.min, v.max);
            // A skinned body's box is loose (it grows for the poses) and its many triangles
            // would be set up twice.
            const bool prepass = !m.skinned && hidesMuch(v.min, v.max, pass.position, cotHalf);
            // Joins the first batch with the same lights and surface. Since opaque items arrive
            // nearest first, the batch sits where its nearest member was and later members move
            // forward to it, which is harmless for opaque things under a depth test.
            if (!tested[i] && batchable(m, *v.item)) {
                auto same = std::find_if(units.begin(), units.end(), [&](const Unit& u) {
                    return !u.members.empty() && u.lights == mine && sameSurface(*u.members.front(), *v.item);
                });
                if (same != units.end()) {
                    same->members.push_back(v.item);
                    // One member that hides much is enough to send the whole batch through the
                    // prepass.
                    same->prepass = same->prepass || prepass;
                    continue;
                }
                units.push_back({v.item, std::move(mine), nullptr, prepass, {v.item}});
                continue;
            }
            // An empty member list marks a unit that is drawn alone and may not be joined.
            units.push_back({v.item, std::move(mine), tested[i], prepass, {}});
        }
        std::vector<DrawItem> standIns;
        standIns.reserve(units.size());
        for (Unit& u : units) {
            if (u.members.size() < 2) continue;
            // Starts as a copy of one member to take over the shared surface. Model, texture scale
            // and offset are then reset, because the baked vertices already contain them and would
            // otherwise get them twice.
            DrawItem& b = standIns.emplace_back(*u.members.front());
            b.mesh = batchMesh(u.members);
            b.model = glm::mat4(1.0f);
            b.textureScale = glm::vec2(1.0f);
            b.textureOffset = glm::vec2(0.0f);
            u.item = &b;
        }
        // The big near surfaces' depth first, so that every pixel behind them is lit once: a
        // software rasteriser pays for each fragment it shades. Small or far meshes hide
        // little and would only cost their vertices twice.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (const Unit& u : units) {
            if (!u.prepass) continue;
            MeshVariant var;
            var.depthOnly = true;
            GlProgram& p = program(var, stats);
            p.use();
            p.set("uViewProj", viewProj);
            // Winding and culling must match drawLit(), so that the prepass writes depth for
            // exactly the faces the colour pass will draw. A back face written here would hide the
            // front face of its own mesh's surroundings.
            float det = glm::determinant(glm::mat3(pass.view)) * glm::determinant(glm::mat3(u.item->model));
            glFrontFace(det < 0 ? GL_CW : GL_CCW);
            if (gpuMesh(u.item->mesh).twoSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            drawMesh(p, *u.item, stats);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        for (const Unit& u : units) {
            // The query counts samples passing the depth test. After the prepass a mesh meets its
            // own depth, and GL_LEQUAL lets equal depth pass; with GL_LESS it would count as
            // hidden and its colour would be missing.
            if (u.tested) glBeginQuery(GL_ANY_SAMPLES_PASSED, u.tested->query);
            drawLit(*u.item, pass, viewProj, u.lights, shadowViews, stats);
            if (u.tested) {
                glEndQuery(GL_ANY_SAMPLES_PASSED);
                u.tested->pending = true;
            }
        }
        // Comes after the opaque meshes, so the boxes are tested against the finished depth, and
        // before anything transparent, which must not hide them.
        testHiddenBoxes(hiddenBoxes, viewProj, stats);
        // Transparent things are still tested against the opaque depth but do not write their own,
        // so one pane does not cut out another behind it.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawTexts(pass, viewProj, stats);
        for (auto& v : transparent) drawItem(*v.item, pass, viewProj, lights, shadowViews, v.min, v.max, stats);
        // Puts back the state other steps count on: the next pass's clear needs the depth mask,
        // and culling and winding return to their defaults.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }

    FontAtlas* font = nullptr;

    void drawTexts(const CameraPass& pass, const glm::mat4& viewProj, RenderStats& stats) {
        // Without a font the world texts are skipped; the font may be null.
        if (pass.texts.empty() || !font) return;
        std::vector<float> verts;
        textProgram.use();
        textProgram.set("uTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the letters towards the camera in depth, so they do not flicker against the
        // surface they lie on.
        glPolygonOffset(-1.0f, -4.0f);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(textVao);
        for (const WorldText& t : pass.texts) {
            if (t.text.empty()) continue;
            // World text is always rasterised at 48 pixels and scaled by the transform, so one set
            // of glyphs serves signs of every size.
            const int px = 48;
            const auto glyphs = decodeUtf8(t.text);
            // Measuring also puts every glyph of the text into the atlas, and so has to happen
            // before fontAtlasTexture() uploads it below.
            float width = font->measure(t.text, px);
            if (width <= 0.0f) continue;
            // Laid out in metres so the letters keep their shape on a stretched box, then
            // fitted to its face: at most 70 % of its height, never wider than 90 %.
            const float sx = std::max(glm::length(glm::vec3(t.model[0])), 1e-6f);
            const float sy = std::max(glm::length(glm::vec3(t.model[1])), 1e-6f);
            // World units per font pixel, the smaller of two limits. A box 2 wide and 1 high with
            // characterSize 1 and a text 200 pixels wide allows 0.7 / 48 = 0.0146 by height and
            // 1.8 / 200 = 0.009 by width; the width wins and the line is 1.8 units long.
            float unit = std::min(0.7f * sy * t.characterSize / static_cast<float>(px), 0.9f * sx / width);
            // On the face toward the camera, read the right way round from there.
            glm::vec3 local = glm::vec3(glm::inverse(t.model) * glm::vec4(pass.position, 1.0f));
            const float side = local.z < 0.0f ? -1.0f : 1.0f;
            // The box runs from -0.5 to 0.5 in its own space, so 0.51 lies just outside its face.
            const float z = side * 0.51f;
            GLuint tex = fontAtlasTexture(*font);
            float x = -width * unit * 0.5f;
            const float baseline = -0.35f * static_cast<float>(px) * unit * 0.7f;
            verts.clear();
            for (char32_t c : glyphs) {
                FontAtlas::Glyph g = font->glyph(c, px);
                if (g.size.x > 0) {
                    float x0 = x + g.bearing.x * unit, x1 = x0 + g.size.x * unit;
                    // Positions are worked out in world units and divided by the box's scale,
                    // because the model matrix multiplies that scale back in.
                    float y1 = (baseline + g.bearing.y * unit) / sy, y0 = y1 - g.size.y * unit / sy;
                    // Seen from +z the local x axis points left; mirror so the text reads.
                    auto X = [&](float v) { return (side < 0 ? v : -v) / sx; };
                    // Two triangles of position and uv. v is swapped against y, since the glyph's
                    // top row has the smaller v while y grows upwards.
                    float q[6][5] = {{X(x0), y0, z, g.uv.x, g.uv.w}, {X(x1), y0, z, g.uv.z, g.uv.w}, {X(x1), y1, z, g.uv.z, g.uv.y},
                                     {X(x0), y0, z, g.uv.x, g.uv.w}, {X(x1), y1, z, g.uv.z, g.uv.y}, {X(x0), y1, z, g.uv.x, g.uv.y}};
                    for (auto& v : q) verts.insert(verts.end(), v, v + 5);
                }
                x += g.advance * unit;
            }
            if (verts.empty()) continue;
            glBindTexture(GL_TEXTURE_2D, tex);
            textProgram.set("uMvp", viewProj * t.model);
            glm::vec3 c = glm::clamp(glm::vec3(t.color), 0.0f, 1.0f);
            textProgram.set("uColor", glm::vec4(c, t.color.a));
            glBindBuffer(GL_ARRAY_BUFFER, textVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 5));
            ++stats.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    static shaders::PostVariant postVariant(const Effects& fx) {
        shaders::PostVariant v;
        // An effect too weak to see is left out of the variant. The thresholds are those of
        // Effects::any() and have to change together with them: the pass runs only if any()
        // agrees, and the variant decides what it does.
        v.blur = fx.blur > 0.01f;
        v.vignette = fx.vignette > 0.001f;
        v.aberration = fx.chromaticAberration > 0.5f;
        v.blood = fx.bloodAmount > 0.001f;
        v.flash = fx.flash > 0.001f;
        return v;
    }

    // Reads the picture at `scene` pixels and fills the window's `size`.
    void drawPost(const Effects& fx, glm::ivec2 scene, glm::ivec2 size, RenderStats& stats) {
        const shaders::PostVariant var = postVariant(fx);
        auto& slot = postPrograms[var.key()];
        // The sources are temporaries that last until the constructor returns, which is enough
        // because they are compiled within it.
        if (!slot) slot = std::make_unique<GlProgram>(("effects " + var.key()).c_str(), shaders::kFullscreenVertex, shaders::postFragment(var).c_str());
        GlProgram& post = *slot;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        post.use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTexture);
        if (var.blood) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, texture(fx.bloodTexture ? fx.bloodTexture : blood, false));
            glActiveTexture(GL_TEXTURE2);
            // A game's own blood picture without its own bump map gets a flat one; the built-in
            // bumps belong to the built-in picture and would not line up with another.
            glBindTexture(GL_TEXTURE_2D, texture(fx.bloodBump ? fx.bloodBump : (fx.bloodTexture ? flatNormal : bloodBump), false));
        }
        post.set("uScene", 0);
        post.set("uBlood", 1);
        post.set("uBloodBump", 2);
        post.set("uTexel", glm::vec2(1.0f / static_cast<float>(scene.x), 1.0f / static_cast<float>(scene.y)));
        // Effect sizes are given for a 720-line picture so they look alike at any size.
        const float scale = static_cast<float>(scene.y) / 720.0f;
        // Lengths in pixels are multiplied by the scale: a blur of 2 becomes 4 on a picture 1440
        // lines high. Amounts between 0 and 1 are not.
        post.set("uBlur", std::max(fx.blur, 0.0f) * scale);
        post.set("uVignette", std::clamp(fx.vignette, 0.0f, 1.0f));
        post.set("uAberration", std::max(fx.chromaticAberration, 0.0f) * scale);
        post.set("uBloodAmount", std::clamp(fx.bloodAmount, 0.0f, 1.0f));
        post.set("uDistortion", fx.bloodDistortion);
        post.set("uFlash", std::clamp(fx.flash, 0.0f, 1.0f));
        glBindVertexArray(emptyVao);
        // Three vertices without a buffer; the vertex shader makes a triangle covering the window
        // from their numbers.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glActiveTexture(GL_TEXTURE0);
        stats.postPass = true;
        stats.programs = static_cast<int>(meshPrograms.size() + postPrograms.size());
    }

    GLuint fontAtlasTexture(FontAtlas& f) {
        if (!fontTexture) glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        // The texture is filled again only when the atlas's version or size moved. The whole atlas
        // is sent each time, so new glyphs are best gathered before this call.
        if (fontVersion != f.version() || fontSize != f.atlasSize()) {
            // The rows are single bytes without padding, while GL expects rows to start on
            // multiples of four unless told otherwise. The default is put back for the other
            // uploads.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, f.atlasSize(), f.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE, f.pixels().data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            fontVersion = f.version();
            fontSize = f.atlasSize();
        }
        return fontTexture;
    }

    void flush(RenderStats& stats) {
        // Draws the waiting quads in the order they were added. The overlay program and its vertex
        // array must be current, as drawOverlay() leaves them.
        if (batch.empty()) return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        overlay.set("uMode", batchMode);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(OverlayVertex)), batch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        ++stats.drawCalls;
        batch.clear();
    }

    void quad(glm::vec4 r, glm::vec4 uv, glm::vec4 c, GLuint tex, int mode, RenderStats& stats) {
        // Quads are gathered while texture and mode stay the same. The old ones must be drawn
        // before the switch, both because they need the old texture and because later items are
        // painted over earlier ones.
        if (tex != batchTexture || mode != batchMode) {
            flush(stats);
            batchTexture = tex;
            batchMode = mode;
        }
        // The rectangle is given as left, bottom, width and height: {10, 20, 30, 40} covers x 10
        // to 40 and y 20 to 60.
        const float x0 = r.x, y0 = r.y, x1 = r.x + r.z, y1 = r.y + r.w;
        // uv.y is measured from the top of the image, the rectangle from the bottom.
        OverlayVertex a{x0, y0, uv.x, uv.w, c.r, c.g, c.b, c.a}, b{x1, y0, uv.z, uv.w, c.r, c.g, c.b, c.a},
            d{x1, y1, uv.z, uv.y, c.r, c.g, c.b, c.a}, e{x0, y1, uv.x, uv.y, c.r, c.g, c.b, c.a};
        batch.insert(batch.end(), {a, b, d, a, d, e});
    }

    void text(const OverlayText& t, FontAtlas& f, RenderStats& stats) {
        // Glyphs are rasterised at the bucket size and scaled to the size asked for. Text of size
        // 50 uses bucket 52 with a scale of 50 / 52 = 0.96.
        const int px = FontAtlas::bucket(t.size);
        const float scale = t.size / static_cast<float>(px);
        float width = f.measure(t.text, px) * scale;
        float x = t.position.x - (t.align == TextAlign::Center ? width / 2 : t.align == TextAlign::Right ? width : 0.0f);
        // Glyphs are copied, because a reference would dangle if a later character made the atlas
        // start over. All of them are laid out before the texture is fetched, so the upload
        // already contains the new ones.
        std::vector<std::pair<FontAtlas::Glyph, float>> laid;
        for (char32_t c : decodeUtf8(t.text)) {
            FontAtlas::Glyph g = f.glyph(c, px);
            laid.emplace_back(g, x);
            x += g.advance * scale;
        }
        GLuint tex = fontAtlasTexture(f);
        for (auto& [g, gx] : laid) {
            // A space has no picture; its advance was already counted above.
            if (g.size.x <= 0) continue;
            glm::vec4 r{gx + g.bearing.x * scale, t.position.y + (g.bearing.y - g.size.y) * scale, g.size.x * scale, g.size.y * scale};
            quad(r, g.uv, t.color, tex, 1, stats);
        }
    }

    void drawOverlay(const Frame& frame, glm::ivec2 size, RenderStats& stats) {
        if (frame.overlay.empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        overlay.use();
        overlay.set("uScreen", glm::vec2(size));
        overlay.set("uTexture", 0);
        glBindVertexArray(overlayVao);
        // No texture has the id 0, so the first quad always counts as a change and sets the
        // texture and mode.
        batchTexture = 0;
        // The overlay is laid straight onto the finished, sRGB-encoded picture, so its
        // pictures are sampled as they are stored, like its colours, not decoded to light.
        for (auto& item : frame.overlay) {
            if (item.kind == OverlayItem::Kind::Quad)
                quad(item.quad.rect, item.quad.uv, item.quad.color,
                     texture(item.quad.texture ? item.quad.texture : white, false), 0, stats);
            else if (font)
                text(item.text, *font, stats);
        }
        flush(stats);
        glDisable(GL_BLEND);
    }

    // The 3D picture's size: the window's, or smaller when the quality draws it scaled.
    static glm::ivec2 sceneSize(glm::ivec2 window, float renderScale) {
        // Written as a negated comparison so that a scale that is not a number also means full
        // size. A scale of 0.5 turns 1280x720 into 640x360.
        if (!(renderScale < 0.999f)) return window;
        const float scale = std::clamp(renderScale, 0.25f, 1.0f);
        return glm::max(glm::ivec2(glm::round(glm::vec2(window) * scale)), glm::ivec2(1));
    }

    // A whole-number stretch gives every picture pixel the same square of window pixels, so
    // copying is as even as blending and a software rasteriser does it in half the time;
    // any other ratio needs the blend, or the pixels come out in uneven rows.
    static GLenum stretchFilter(glm::ivec2 scene, glm::ivec2 window) {
        // 640x360 fits 1280x720 exactly twice both ways and is copied; 960x540 leaves a remainder
        // of 320 and is blended. Different whole ratios across and down are blended too.
        const bool whole = scene.x > 0 && scene.y > 0 && window.x % scene.x == 0 && window.y % scene.y == 0 &&
                           window.x / scene.x == window.y / scene.y;
        return whole ? GL_NEAREST : GL_LINEAR;
    }

    void render(const Frame& frame, glm::ivec2 window, RenderStats& stats) {
        // Copied first, because the helpers called below read quality and look from the members.
        quality = frame.quality;
        look = frame.look;
        // Everything up to the effects is drawn at the scene's size, then stretched to the
        // window; the overlay is drawn at the window's own size, so text stays sharp.
        const glm::ivec2 size = sceneSize(window, quality.renderScale);
        const bool scaled = size != window;
        screenInv = {1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y)};
        // The upkeep comes before anything is drawn: references and pointers into these caches are
        // held during the passes. The frame number moves before the old entries are judged by it.
        collect();
        ++frameNumber;
        dropOldOcclusion();
        const bool post = frame.effects.any();
        int samples = std::clamp(quality.msaaSamples, 0, 8);
        if (samples > 0) {
            GLint maxSamples = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
            // Asking for more samples than the driver offers would fail, so the request is cut to
            // its limit.
            samples = std::min(samples, static_cast<int>(maxSamples));
        }
        // After this, fbo is either an off-screen picture or 0 for the window, and the code below
        // need not tell them apart.
        ensureTarget(size, samples, post || scaled);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // A first camera that clears the whole picture itself spares a clear of every pixel.
        const bool firstClearsAll = !frame.passes.empty() && frame.passes.front().clearColor &&
                                    viewportOf(frame.passes.front(), size) == glm::ivec4(0, 0, size.x, size.y);
        if (!firstClearsAll) {
            glViewport(0, 0, size.x, size.y);
            glClearColor(0, 0, 0, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        prepareShadows(frame, size, stats);
        // Drawing the shadows leaves another framebuffer bound, so the picture is bound again.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        bool first = true;
        for (auto& pass : frame.passes) {
            drawPass(pass, size, first, stats);
            first = false;
        }
        // A multisampled picture resolves at its own size; stretching is a second copy.
        if (samples > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            // A resolve is a copy between pictures of one size. It goes into the scene texture
            // when effects or stretching follow, otherwise straight into the window.
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, post || scaled ? resolveFbo : 0);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        if (post) {
            // The effects pass reads the scene texture and fills the window, so it does the
            // stretching as well and no separate copy is needed.
            drawPost(frame.effects, size, window, stats);
        } else if (scaled) {
            // Reads whichever framebuffer has the single-sampled picture: the resolved one, or fbo
            // itself when there was no multisampling.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, samples > 0 ? resolveFbo : fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, stretchFilter(size, window));
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        // Drawn last and onto the window, so neither the effects nor the render scale touch it.
        drawOverlay(frame, window, stats);
        glBindVertexArray(0);
        // Reports the first error of the frame and clears the rest, so the next frame starts
        // without them.
        stats.glError = glGetError();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

bool Effects::any() const {
    // The same limits as in postVariant(). When none is passed the effects pass is skipped, and
    // with full size the scene then needs no texture at all.
    return blur > 0.01f || vignette > 0.001f || chromaticAberration > 0.5f || bloodAmount > 0.001f || flash > 0.001f;
}

// The font is a plain pointer that is not owned; it has to outlive the renderer or stay unused.
GlRenderer::GlRenderer(FontAtlas* font) : impl_(std::make_unique<Impl>()), font_(font) { impl_->font = font; }

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(const Frame& frame, glm::ivec2 size) {
    // Cleared before the size check, so a minimised window with no area reports empty statistics
    // and not those of the last frame.
    stats_ = {};
    if (size.x <= 0 || size.y <= 0) return;
    impl_->render(frame, size, stats_);
}

std::vector<std::uint8_t> GlRenderer::readPixels(glm::ivec2 size) const {
    const auto w = static_cast<size_t>(size.x), h = static_cast<size_t>(size.y);
    std::vector<std::uint8_t> raw(w * h * 4), out(w * h * 4);
    // Reads from the window's framebuffer, after effects and overlay, whatever the passes were
    // drawn into.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL returns the bottom row first; the rows are turned round so that the result starts at the
    // top. With 720 rows, output row 0 comes from row 719.
    for (size_t y = 0; y < h; ++y) std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4), w * 4, out.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
    return out;
}

}  // namespace dusk::gfx
