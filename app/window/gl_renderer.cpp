#include "app/window/gl_renderer.h"

#include "app/window/gl_program.h"
#include "app/window/gl_shaders.h"
#include "app/window/procedural_images.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace dusk::gfx {
namespace {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    std::weak_ptr<const MeshData> owner;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    std::weak_ptr<const Image> owner;
};

glm::vec3 toLinear(glm::vec3 c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

struct OverlayVertex {
    float x, y, u, v, r, g, b, a;
};

}  // namespace

struct GlRenderer::Impl {
    GlProgram mesh{"mesh", shaders::kMeshVertex, shaders::kMeshFragment};
    GlProgram post{"post", shaders::kFullscreenVertex, shaders::kPostFragment};
    GlProgram overlay{"overlay", shaders::kOverlayVertex, shaders::kOverlayFragment};
    std::map<const MeshData*, GpuMesh> meshes;
    std::map<const Image*, GpuTexture> textures;
    std::shared_ptr<const Image> white = solidImage({255, 255, 255, 255});
    std::shared_ptr<const Image> blood = bloodImage(256);
    std::shared_ptr<const Image> bloodBump = bloodBumpImage(256);
    std::shared_ptr<const Image> flatBump = solidImage({128, 128, 255, 255});
    GLuint emptyVao = 0;
    GLuint fbo = 0, sceneTexture = 0, depth = 0;
    glm::ivec2 fboSize{0};
    GLuint overlayVao = 0, overlayVbo = 0;
    GLuint fontTexture = 0;
    std::uint32_t fontVersion = 0;
    int fontSize = 0;
    std::vector<OverlayVertex> batch;
    GLuint batchTexture = 0;
    int batchMode = 0;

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
        glBindVertexArray(0);
    }

    ~Impl() {
        for (auto& [k, m] : meshes) release(m);
        for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &overlayVao);
        glDeleteBuffers(1, &overlayVbo);
        glDeleteTextures(1, &fontTexture);
        releaseTarget();
    }

    static void release(const GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }

    void releaseTarget() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &sceneTexture);
        glDeleteRenderbuffers(1, &depth);
        fbo = sceneTexture = depth = 0;
    }

    // Drops GPU copies of meshes and images nobody holds any more.
    void collect() {
        std::erase_if(meshes, [](auto& e) {
            if (!e.second.owner.expired()) return false;
            release(e.second);
            return true;
        });
        std::erase_if(textures, [](auto& e) {
            if (!e.second.owner.expired()) return false;
            glDeleteTextures(1, &e.second.id);
            return true;
        });
    }

    const GpuMesh& gpuMesh(const std::shared_ptr<const MeshData>& data) {
        auto it = meshes.find(data.get());
        if (it != meshes.end() && !it->second.owner.expired()) return it->second;
        if (it != meshes.end()) {
            release(it->second);
            meshes.erase(it);
        }
        GpuMesh m;
        m.owner = data;
        m.count = static_cast<GLsizei>(data->indices.size());
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertices.size() * sizeof(float)),
                     data->vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(std::uint32_t)),
                     data->indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        for (GLuint a = 0; a < 3; ++a) {
            static const GLint sizes[3] = {3, 3, 2};
            static const size_t offsets[3] = {0, 3, 6};
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsets[a] * sizeof(float)));
        }
        glBindVertexArray(0);
        return meshes[data.get()] = m;
    }

    GLuint texture(const std::shared_ptr<const Image>& image) {
        if (!image || image->width <= 0 || image->height <= 0 ||
            image->rgba.size() < static_cast<size_t>(image->width * image->height * 4))
            return texture(white);
        auto& t = textures[image.get()];
        if (t.id && !t.owner.expired() && t.version == image->version) return t.id;
        if (!t.id) glGenTextures(1, &t.id);
        t.owner = image;
        t.version = image->version;
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, image->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, image->smooth ? GL_LINEAR : GL_NEAREST);
        return t.id;
    }

    void ensureTarget(glm::ivec2 size) {
        if (fbo && size == fboSize) return;
        releaseTarget();
        fboSize = size;
        glGenTextures(1, &sceneTexture);
        glBindTexture(GL_TEXTURE_2D, sceneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, size.x, size.y, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw GlError("the off-screen picture cannot be made");
    }

    void setLights(const CameraPass& pass) {
        // The nearest lights win when a pass has more than the shader takes; directional
        // lights always come first.
        std::vector<const LightItem*> chosen;
        for (auto& l : pass.lights) chosen.push_back(&l);
        auto score = [&](const LightItem* l) {
            return l->kind == LightKind::Directional ? -1.0f : glm::length(l->position - pass.position) - l->range;
        };
        std::stable_sort(chosen.begin(), chosen.end(), [&](auto* a, auto* b) { return score(a) < score(b); });
        const int count = std::min<int>(static_cast<int>(chosen.size()), shaders::kMaxLights);
        mesh.set("uLightCount", count);
        for (int i = 0; i < count; ++i) {
            const LightItem& l = *chosen[static_cast<size_t>(i)];
            const std::string n = "[" + std::to_string(i) + "]";
            float kind = l.kind == LightKind::Directional ? 0.0f : l.kind == LightKind::Point ? 1.0f : 2.0f;
            mesh.set("uLightPos" + n, glm::vec4(l.position, kind));
            mesh.set("uLightDir" + n, glm::vec4(l.direction, l.range));
            float halfCone = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
            mesh.set("uLightColor" + n, glm::vec4(toLinear(l.color) * std::max(l.intensity, 0.0f), std::cos(halfCone)));
        }
    }

    void drawItem(const DrawItem& item, const glm::mat4& view, RenderStats& stats) {
        if (!item.mesh || item.mesh->indices.empty()) return;
        const GpuMesh& m = gpuMesh(item.mesh);
        mesh.set("uModel", item.model);
        mesh.set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(item.model))));
        mesh.set("uColor", item.color);
        mesh.set("uEmission", item.emission);
        mesh.set("uUvScale", item.textureScale);
        mesh.set("uHasTexture", item.texture ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture(item.texture ? item.texture : white));
        // A mirrored transform turns the winding around; keep gl_FrontFacing meaning "outside".
        float det = glm::determinant(glm::mat3(view)) * glm::determinant(glm::mat3(item.model));
        glFrontFace(det < 0 ? GL_CW : GL_CCW);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += m.count / 3;
    }

    void drawPass(const CameraPass& pass, glm::ivec2 size, RenderStats& stats) {
        glm::ivec4 vp{std::lround(pass.viewport.x * static_cast<float>(size.x)), std::lround(pass.viewport.y * static_cast<float>(size.y)),
                      std::lround(pass.viewport.z * static_cast<float>(size.x)), std::lround(pass.viewport.w * static_cast<float>(size.y))};
        if (vp.z <= 0 || vp.w <= 0) return;
        glViewport(vp.x, vp.y, vp.z, vp.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        glm::vec3 bg = toLinear(pass.background);
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(pass.clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);

        float aspect = static_cast<float>(vp.z) / static_cast<float>(vp.w);
        glm::mat4 proj = glm::perspective(glm::radians(std::clamp(pass.fieldOfView, 1.0f, 179.0f)), aspect,
                                          std::max(pass.nearClip, 1e-4f), std::max(pass.farClip, pass.nearClip + 1e-3f));
        mesh.use();
        mesh.set("uViewProj", proj * pass.view);
        mesh.set("uCameraPos", pass.position);
        mesh.set("uAmbient", toLinear(pass.ambient));
        mesh.set("uFog", pass.fog.enabled ? 1 : 0);
        mesh.set("uFogColor", pass.fog.color);
        mesh.set("uFogRange", glm::vec2(pass.fog.start, pass.fog.end));
        mesh.set("uTexture", 0);
        setLights(pass);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        std::vector<const DrawItem*> transparent;
        for (auto& item : pass.items) {
            if (item.color.a < 0.999f) transparent.push_back(&item);
            else drawItem(item, pass.view, stats);
        }
        auto depthOf = [&](const DrawItem* i) { return glm::length(glm::vec3(i->model[3]) - pass.position); };
        std::sort(transparent.begin(), transparent.end(), [&](auto* a, auto* b) { return depthOf(a) > depthOf(b); });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (auto* item : transparent) drawItem(*item, pass.view, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glFrontFace(GL_CCW);
    }

    void drawPost(const Effects& fx, glm::ivec2 size) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        post.use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTexture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, texture(fx.bloodTexture ? fx.bloodTexture : blood));
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, texture(fx.bloodBump ? fx.bloodBump : (fx.bloodTexture ? flatBump : bloodBump)));
        post.set("uScene", 0);
        post.set("uBlood", 1);
        post.set("uBloodBump", 2);
        post.set("uTexel", glm::vec2(1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y)));
        // Effect sizes are given for a 720-line picture so they look alike at any size.
        const float scale = static_cast<float>(size.y) / 720.0f;
        post.set("uBlur", std::max(fx.blur, 0.0f) * scale);
        post.set("uVignette", std::clamp(fx.vignette, 0.0f, 1.0f));
        post.set("uAberration", std::max(fx.chromaticAberration, 0.0f) * scale);
        post.set("uBloodAmount", std::clamp(fx.bloodAmount, 0.0f, 1.0f));
        post.set("uDistortion", fx.bloodDistortion);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glActiveTexture(GL_TEXTURE0);
    }

    GLuint fontAtlasTexture(FontAtlas& font) {
        if (!fontTexture) glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        if (fontVersion != font.version() || fontSize != font.atlasSize()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasSize(), font.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         font.pixels().data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            fontVersion = font.version();
            fontSize = font.atlasSize();
        }
        return fontTexture;
    }

    void flush(RenderStats& stats) {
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
        if (tex != batchTexture || mode != batchMode) {
            flush(stats);
            batchTexture = tex;
            batchMode = mode;
        }
        const float x0 = r.x, y0 = r.y, x1 = r.x + r.z, y1 = r.y + r.w;
        // uv.y is measured from the top of the image, the rectangle from the bottom.
        OverlayVertex a{x0, y0, uv.x, uv.w, c.r, c.g, c.b, c.a}, b{x1, y0, uv.z, uv.w, c.r, c.g, c.b, c.a},
            d{x1, y1, uv.z, uv.y, c.r, c.g, c.b, c.a}, e{x0, y1, uv.x, uv.y, c.r, c.g, c.b, c.a};
        batch.insert(batch.end(), {a, b, d, a, d, e});
    }

    void text(const OverlayText& t, FontAtlas& font, RenderStats& stats) {
        const int px = FontAtlas::bucket(t.size);
        const float scale = t.size / static_cast<float>(px);
        float width = font.measure(t.text, px) * scale;
        float x = t.position.x - (t.align == TextAlign::Center ? width / 2 : t.align == TextAlign::Right ? width : 0.0f);
        std::vector<std::pair<FontAtlas::Glyph, float>> laid;
        for (char32_t c : decodeUtf8(t.text)) {
            FontAtlas::Glyph g = font.glyph(c, px);
            laid.emplace_back(g, x);
            x += g.advance * scale;
        }
        GLuint tex = fontAtlasTexture(font);
        for (auto& [g, gx] : laid) {
            if (g.size.x <= 0) continue;
            glm::vec4 r{gx + g.bearing.x * scale, t.position.y + (g.bearing.y - g.size.y) * scale, g.size.x * scale, g.size.y * scale};
            quad(r, g.uv, t.color, tex, 1, stats);
        }
    }

    void drawOverlay(const Frame& frame, glm::ivec2 size, FontAtlas* font, RenderStats& stats) {
        if (frame.overlay.empty()) return;
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        overlay.use();
        overlay.set("uScreen", glm::vec2(size));
        overlay.set("uTexture", 0);
        glBindVertexArray(overlayVao);
        batchTexture = 0;
        for (auto& item : frame.overlay) {
            if (item.kind == OverlayItem::Kind::Quad)
                quad(item.quad.rect, item.quad.uv, item.quad.color, texture(item.quad.texture ? item.quad.texture : white), 0, stats);
            else if (font)
                text(item.text, *font, stats);
        }
        flush(stats);
        glDisable(GL_BLEND);
    }
};

GlRenderer::GlRenderer(FontAtlas* font) : impl_(std::make_unique<Impl>()), font_(font) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(const Frame& frame, glm::ivec2 size) {
    stats_ = {};
    if (size.x <= 0 || size.y <= 0) return;
    impl_->collect();
    impl_->ensureTarget(size);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (auto& pass : frame.passes) impl_->drawPass(pass, size, stats_);
    impl_->drawPost(frame.effects, size);
    impl_->drawOverlay(frame, size, font_, stats_);
}

std::vector<std::uint8_t> GlRenderer::readPixels(glm::ivec2 size) const {
    const auto w = static_cast<size_t>(size.x), h = static_cast<size_t>(size.y);
    std::vector<std::uint8_t> raw(w * h * 4), out(w * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    for (size_t y = 0; y < h; ++y) std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4), w * 4, out.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
    return out;
}

}  // namespace dusk::gfx
