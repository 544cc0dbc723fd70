#include "app/window/scene_frame.h"

#include "app/window/gl_shaders.h"
#include "app/window/ui_frame.h"
#include "app/window/view_math.h"
#include "app/window/walk_camera.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/platform/language.h"
#include "engine/platform/level_settings.h"
#include "engine/platform/quality_settings.h"
#include "engine/render/camera.h"
#include "engine/render/gui_draw.h"
#include "engine/render/image_effect.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

namespace dusk::window {
namespace {

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

glm::vec3 vec3Of(const Value* v, glm::vec3 fallback) {
    if (!v || !v->isList() || v->asList().size() < 3) return fallback;
    const auto& l = v->asList();
    for (int i = 0; i < 3; ++i)
        if (!l[static_cast<size_t>(i)].isNumber()) return fallback;
    return {l[0].asNumber(), l[1].asNumber(), l[2].asNumber()};
}

float floatOf(const Value* v, float fallback) { return v && v->isNumber() ? static_cast<float>(v->asNumber()) : fallback; }

// The whole mesh, or only the triangles of one sub-mesh and the run of vertices they use.
gfx::MeshData convert(const Mesh& m, const Mesh::SubMesh* part = nullptr) {
    gfx::MeshData out;
    const size_t n = m.vertices.size();
    std::vector<glm::vec3> normals = m.normals;
    if (normals.size() != n) {
        // No normals given: take them from the faces, which are clockwise seen from the front.
        normals.assign(n, glm::vec3(0.0f));
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            auto a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            if (a >= n || b >= n || c >= n) continue;
            glm::vec3 f = glm::cross(m.vertices[c] - m.vertices[a], m.vertices[b] - m.vertices[a]);
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
        for (auto& v : normals) v = glm::length(v) > 0 ? glm::normalize(v) : glm::vec3(0, 1, 0);
    }
    out.twoSided = m.name == "Plane" || m.name == "Quad";
    size_t firstIndex = 0, endIndex = m.indices.size();
    if (part) {
        firstIndex = std::min<size_t>(part->firstIndex, m.indices.size());
        endIndex = std::min<size_t>(firstIndex + part->indexCount, m.indices.size());
    }
    std::uint32_t lo = 0, hi = static_cast<std::uint32_t>(n);  // the vertices kept: [lo, hi)
    if (part) {
        lo = static_cast<std::uint32_t>(n), hi = 0;
        for (size_t t = firstIndex; t < endIndex; ++t)
            if (m.indices[t] < n) lo = std::min(lo, m.indices[t]), hi = std::max(hi, m.indices[t] + 1);
        if (lo >= hi) lo = hi = 0;
    }
    out.vertices.reserve((hi - lo) * 8);
    for (size_t i = lo; i < hi; ++i) {
        glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
        // The renderer samples images with v = 0 at the top row.
        out.vertices.insert(out.vertices.end(), {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, normals[i].x,
                                                 normals[i].y, normals[i].z, uv.x, 1.0f - uv.y});
    }
    // Bones the window's programs can hold; a bigger skeleton is drawn at rest.
    if (m.skinned() && m.skeleton->size() <= static_cast<size_t>(gfx::shaders::kMaxBones)) {
        out.skin.reserve((hi - lo) * 8);
        for (size_t i = lo; i < hi; ++i) {
            const glm::uvec4 j = m.boneIndices[i];
            const glm::vec4 w = m.boneWeights[i];
            out.skin.insert(out.skin.end(), {static_cast<float>(j.x), static_cast<float>(j.y), static_cast<float>(j.z),
                                             static_cast<float>(j.w), w.x, w.y, w.z, w.w});
        }
    }
    // The renderer wants each triangle counter-clockwise around its outward normal; a mesh
    // file may wind either way, so each triangle is checked against its vertex normals.
    for (size_t t = firstIndex; t + 2 < endIndex; t += 3) {
        auto a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        if (a >= hi || b >= hi || c >= hi || a < lo || b < lo || c < lo) continue;
        glm::vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
        out.indices.insert(out.indices.end(), {a - lo, b - lo, c - lo});
    }
    return out;
}

gfx::LightItem lightItem(const Light& l) {
    gfx::LightItem li;
    li.kind = l.type == LightType::Directional ? gfx::LightKind::Directional
              : l.type == LightType::Spot      ? gfx::LightKind::Spot
                                               : gfx::LightKind::Point;
    li.position = l.transform().position();
    li.direction = l.transform().forward();
    li.color = rgb(l.color);
    li.intensity = l.intensity;
    li.range = l.range;
    li.spotAngle = l.spotAngle;
    li.shadows = l.shadows == LightShadows::Soft   ? gfx::LightItem::Shadows::Soft
                 : l.shadows == LightShadows::Hard ? gfx::LightItem::Shadows::Hard
                                                   : gfx::LightItem::Shadows::None;
    li.shadowBias = l.shadowBias;
    li.id = reinterpret_cast<std::uintptr_t>(&l);
    return li;
}

void addEffects(const Camera& camera, gfx::Effects& fx, SceneFrameBuilder& images) {
    for (ImageEffect* e : camera.imageEffects()) {
        e->prepare();
        if (e->material.shader.empty()) continue;  // an effect without a shader passes the image through
        if (auto* b = dynamic_cast<BlurEffect*>(e)) {
            fx.blur = std::max(fx.blur, b->blurSize * static_cast<float>(std::max(b->iterations, 1)));
        } else if (auto* v = dynamic_cast<VignetteEffect*>(e)) {
            fx.vignette = std::max(fx.vignette, std::clamp(v->intensity, 0.0f, 1.0f));
            // The scare reaction drives the fringe; it reads in pixels at the corners and
            // smears the view a little while it lasts.
            fx.chromaticAberration = std::max(fx.chromaticAberration, v->chromaticAberration * 8.0f);
            fx.blur = std::max(fx.blur, v->blur * 4.0f + std::max(v->chromaticAberration - 0.3f, 0.0f) * 2.5f);
        } else if (auto* o = dynamic_cast<BloodOverlayEffect*>(e)) {
            fx.bloodAmount = std::max(fx.bloodAmount, o->bloodAmount);
            fx.bloodDistortion = o->distortion;
            if (o->bloodTexture) fx.bloodTexture = images.image(o->bloodTexture.asset);
            if (o->bloodNormalMap) fx.bloodBump = images.image(o->bloodNormalMap.asset);
        }
    }
}

gfx::Quality qualityOf(Engine& engine) {
    auto* settings = engine.findSystem<QualitySettings>();
    return settings ? renderQuality(*settings) : gfx::Quality{};
}

// The level's look ("render": "exposure", "vignette", "grain"); the grain moves with
// unscaled time so a paused game still breathes.
gfx::Look lookOf(Engine& engine) {
    gfx::Look look;
    look.time = static_cast<float>(std::fmod(engine.time().unscaledTime(), 1000.0));
    const Value* r = engine.system<LevelSettings>().section("render");
    if (!r || !r->isMap()) return look;
    look.exposure = floatOf(r->find("exposure"), look.exposure);
    look.vignette = floatOf(r->find("vignette"), look.vignette);
    look.grain = floatOf(r->find("grain"), look.grain);
    return look;
}

}  // namespace

// Text meshes are found by their type name (the component is the game's, its fields are
// reflected), once after each change of the scene rather than in a walk of every object
// each frame.
const std::vector<std::pair<GameObject*, Component*>>& SceneFrameBuilder::textMeshes(Engine& engine) {
    if (textMeshesOf_ == &engine && textMeshesAt_ == engine.sceneChanges() && textMeshesCount_ == engine.objectCount()) return textMeshes_;
    textMeshes_.clear();
    engine.forEachObject([&](GameObject& o) {
        if (Component* c = o.getComponent("TextMesh")) textMeshes_.emplace_back(&o, c);
    });
    textMeshesOf_ = &engine;
    textMeshesAt_ = engine.sceneChanges();
    textMeshesCount_ = engine.objectCount();
    return textMeshes_;
}

bool SceneFrameBuilder::hasTextMesh(const GameObject& o) const {
    return std::any_of(textMeshes_.begin(), textMeshes_.end(), [&](const auto& t) { return t.first == &o; });
}

std::vector<std::pair<int, gfx::WorldText>> SceneFrameBuilder::worldTexts(Engine& engine) {
    std::vector<std::pair<int, gfx::WorldText>> out;
    auto& language = engine.system<Language>();
    for (auto [object, c] : textMeshes(engine)) {
        GameObject& o = *object;
        if (!o.activeInHierarchy() || !c->enabled()) continue;
        gfx::WorldText t;
        Value text = getField(*c, "text");
        if (!text.isString() || text.asString().empty()) continue;
        t.text = language.shown(text.asString());
        Value size = getField(*c, "characterSize");
        if (size.isNumber()) t.characterSize = static_cast<float>(size.asNumber());
        t.model = o.transform().localToWorldMatrix();
        // The material's main colour is the text's, as the keypad tints it.
        t.color = {0.35f, 1.0f, 0.45f, 1.0f};
        if (auto* r = o.getComponent<MeshRenderer>())
            if (const Material* m = r->sharedMaterial())
                if (m->colors.count("_Color")) t.color = m->color().toVec4();
        out.emplace_back(o.layer(), std::move(t));
    }
    return out;
}

// A material's properties as the renderer takes them; each found once, by names made once
// (this runs for every mesh every frame).
void SceneFrameBuilder::surfaceOf(const Material& m, gfx::DrawItem& d) {
    static const std::string kColor = "_Color", kEmission = "_EmissionColor", kMainTex = "_MainTex", kBump = "_BumpMap",
                             kRoughnessMap = "_RoughnessMap", kRoughness = "_Roughness", kMetallic = "_Metallic",
                             kBumpScale = "_BumpScale";
    auto colour = [&](const std::string& name) -> const Color* {
        auto it = m.colors.find(name);
        return it == m.colors.end() ? nullptr : &it->second;
    };
    auto number = [&](const std::string& name) -> const float* {
        auto it = m.floats.find(name);
        return it == m.floats.end() ? nullptr : &it->second;
    };
    auto picture = [&](const std::string& name) {
        auto it = m.textures.find(name);
        return it == m.textures.end() ? nullptr : image(it->second.asset);
    };
    const Color* c = colour(kColor);
    d.color = c ? c->toVec4() : glm::vec4(1.0f);
    const Color* e = colour(kEmission);
    d.emission = e ? rgb(*e) : glm::vec3(0.0f);
    d.texture = picture(kMainTex);
    d.normalMap = picture(kBump);
    d.roughnessMap = picture(kRoughnessMap);
    if (auto it = m.textureScales.find(kMainTex); it != m.textureScales.end()) d.textureScale = it->second;
    if (auto it = m.textureOffsets.find(kMainTex); it != m.textureOffsets.end()) d.textureOffset = it->second;
    if (const float* f = number(kRoughness)) d.roughness = *f;
    const float* metal = number(kMetallic);
    d.metallic = metal ? *metal : 0.0f;
    if (const float* f = number(kBumpScale)) d.bumpScale = *f;
    d.unlit = m.shader == "Unlit";
}

gfx::Quality renderQuality(const QualitySettings& settings) {
    gfx::Quality q;
    q.msaaSamples = settings.antiAliasing();
    q.anisotropy = settings.anisotropicFiltering() == AnisotropicFiltering::ForceEnable ? 16.0f
                   : settings.anisotropicFiltering() == AnisotropicFiltering::Enable    ? 4.0f
                                                                                        : 1.0f;
    // Filtering switched off is the cheapest there is: one mip level a read, not two.
    q.trilinear = settings.anisotropicFiltering() != AnisotropicFiltering::Disable;
    q.mipBias = static_cast<float>(std::max(settings.masterTextureLimit(), 0));
    q.bonesPerVertex = static_cast<int>(settings.blendWeights());
    static const int tiles[] = {256, 512, 1024, 2048};
    q.shadowTile = tiles[std::clamp(static_cast<int>(settings.shadowResolution()), 0, 3)];
    q.shadowDistance = settings.shadowDistance();
    q.shadowCascades = settings.shadowCascades();
    q.renderScale = settings.renderScale();
    // Textures below full size are the phone-class settings: there the surface maps and
    // highlights cost more per pixel than they show at that picture size.
    q.surfaceDetail = settings.masterTextureLimit() == 0;
    // A low-resolution shadow map is blocky anyway; reading one texel instead of four
    // keeps its cost in line.
    q.shadowFiltering = settings.shadowResolution() != ShadowResolution::Low;
    return q;
}

void SceneFrameBuilder::scareFlash(gfx::Effects& fx, float dt) {
    // A sudden rise of the scare's fringe flashes the screen; the flash fades fast.
    if (fx.chromaticAberration > lastAberration_ + 0.4f) flash_ = std::max(flash_, 0.45f);
    lastAberration_ = fx.chromaticAberration;
    flash_ *= std::exp(-std::max(dt, 0.0f) * 7.0f);
    if (flash_ < 0.01f) flash_ = 0.0f;
    fx.flash = std::max(fx.flash, flash_);
}

SceneLighting sceneLighting(Engine& engine) {
    SceneLighting s;
    const Value* r = engine.system<LevelSettings>().section("render");
    if (!r || !r->isMap()) return s;
    s.ambient = vec3Of(r->find("ambient"), s.ambient);
    if (const Value* f = r->find("fog"); f && f->isBool()) s.fog.enabled = f->asBool();
    s.fog.color = vec3Of(r->find("fogColor"), s.fog.color);
    s.fog.start = floatOf(r->find("fogStart"), s.fog.start);
    s.fog.end = floatOf(r->find("fogEnd"), s.fog.end);
    return s;
}

std::shared_ptr<const gfx::MeshData> SceneFrameBuilder::mesh(const std::shared_ptr<Mesh>& m) {
    if (!m) return nullptr;
    auto& e = meshes_[m.get()];
    if (!e.converted || e.source.lock() != m || e.revision != m->revision) {
        e.source = m;
        e.revision = m->revision;
        e.converted = std::make_shared<const gfx::MeshData>(convert(*m));
    }
    return e.converted;
}

std::shared_ptr<const gfx::MeshData> SceneFrameBuilder::meshPart(const std::shared_ptr<Mesh>& m, size_t part) {
    if (!m || part >= m->subMeshes.size()) return mesh(m);
    auto& e = parts_[{m.get(), part}];
    if (!e.converted || e.source.lock() != m || e.revision != m->revision) {
        e.source = m;
        e.revision = m->revision;
        e.converted = std::make_shared<const gfx::MeshData>(convert(*m, &m->subMeshes[part]));
    }
    return e.converted;
}

std::shared_ptr<const gfx::Image> SceneFrameBuilder::image(const std::shared_ptr<Texture>& t) {
    if (!t || t->width <= 0 || t->height <= 0) return nullptr;
    auto& e = images_[t.get()];
    if (!e.converted || e.source.lock() != t || e.revision != t->revision) {
        auto img = std::make_shared<gfx::Image>();
        img->width = t->width;
        img->height = t->height;
        img->rgba = t->pixels;
        img->version = t->revision;
        e.source = t;
        e.revision = t->revision;
        e.converted = img;
    }
    return e.converted;
}

void SceneFrameBuilder::addGui(Engine& engine, glm::ivec2 screen, gfx::Frame& frame) {
    auto* list = engine.findSystem<GuiDrawList>();
    if (!list) return;
    for (const GuiDrawCommand& c : list->commands()) {
        if (!c.texture) continue;
        // GUI rectangles are measured from the top; the overlay's from the bottom.
        glm::vec4 rect{c.rect.x, static_cast<float>(screen.y) - c.rect.y - c.rect.height, c.rect.width, c.rect.height};
        glm::vec4 tint{c.tint.r, c.tint.g, c.tint.b, std::min(c.tint.a, 1.0f)};
        frame.addQuad({rect, {0, 0, 1, 1}, tint, image(c.texture)});
    }
}

void SceneFrameBuilder::operator()(Engine& engine, glm::ivec2 screen, gfx::Frame& frame) {
    std::erase_if(meshes_, [](auto& e) { return e.second.source.expired(); });
    std::erase_if(parts_, [](auto& e) { return e.second.source.expired(); });
    std::erase_if(images_, [](auto& e) { return e.second.source.expired(); });
    const SceneLighting lighting = sceneLighting(engine);

    // Each light with the layers it lights. A camera's pass gets the lights that light
    // some layer it draws: the eye and the arms camera split the layers between them, so
    // a light kept to "Player" (the things in hand) never brightens the room.
    std::vector<std::pair<int, gfx::LightItem>> lights;
    for (Light* l : Light::allLights(engine)) {
        gfx::LightItem li = lightItem(*l);
        if (l->cookie) li.cookie = image(l->cookie.asset);
        lights.emplace_back(l->cullingMask, li);
    }
    struct Drawn {
        int layer;
        gfx::DrawItem item;
    };
    std::vector<Drawn> drawn;
    textMeshes(engine);
    for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
        if (!r->enabled()) continue;
        auto* filter = r->getComponent<MeshFilter>();
        if (!filter || !filter->mesh) continue;
        // A model of several surfaces is drawn surface by surface, each in its own slot's
        // material, when the renderer (or, naming none, the model) gives more than one.
        const Mesh& shape = *filter->mesh.get();
        const size_t slots = r->sharedMaterials.empty() ? shape.materials.size() : r->sharedMaterials.size();
        const size_t parts = shape.subMeshes.size() > 1 && slots > 1 ? shape.subMeshes.size() : 1;
        for (size_t part = 0; part < parts; ++part) {
            gfx::DrawItem d;
            d.mesh = parts > 1 ? meshPart(filter->mesh.asset, part) : mesh(filter->mesh.asset);
            d.model = r->transform().localToWorldMatrix();
            // A model file's own material stands in when the level gives none; a slot the
            // renderer leaves out takes its last material.
            const Material* m = nullptr;
            if (!r->sharedMaterials.empty())
                m = r->sharedMaterials[std::min(part, r->sharedMaterials.size() - 1)].get();
            else if (!shape.materials.empty())
                m = shape.materials[std::min(part, shape.materials.size() - 1)].get();
            if (m) surfaceOf(*m, d);
            d.castShadows = r->castShadows;
            if (auto* skin = r->getComponent<SkinnedMeshRenderer>(); skin && skin->enabled() && d.mesh && d.mesh->skinned())
                d.bones = skin->boneMatrices();
            // Under a text mesh the material colours the letters; the mesh is the dark glass
            // they glow on.
            if (hasTextMesh(r->gameObject())) d.color = {0.03f, 0.03f, 0.03f, 1.0f};
            drawn.push_back({r->gameObject().layer(), std::move(d)});
        }
    }

    auto texts = worldTexts(engine);
    frame.quality = qualityOf(engine);
    frame.look = lookOf(engine);
    const std::vector<Camera*> cameras = Camera::allCameras(engine);
    // Each item is copied into every camera that draws it but the last, which takes it.
    std::vector<size_t> lastCamera(drawn.size(), cameras.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t c = 0; c < cameras.size(); ++c)
            if (cameras[c]->cullingMask & (1 << drawn[i].layer)) lastCamera[i] = c;
    for (size_t c = 0; c < cameras.size(); ++c) {
        Camera* cam = cameras[c];
        gfx::CameraPass pass;
        pass.position = cam->transform().position();
        pass.view = gfx::viewMatrix(pass.position, cam->transform().rotation());
        pass.fieldOfView = cam->fieldOfView;
        pass.nearClip = cam->nearClipPlane;
        pass.farClip = cam->farClipPlane;
        pass.viewport = {cam->rect.x, cam->rect.y, cam->rect.width, cam->rect.height};
        pass.clearColor = cam->clearFlags == CameraClearFlags::Skybox || cam->clearFlags == CameraClearFlags::SolidColor;
        pass.background = cam->clearFlags == CameraClearFlags::SolidColor ? rgb(cam->backgroundColor) : lighting.fog.color;
        pass.ambient = lighting.ambient;
        pass.fog = lighting.fog;
        for (auto& [mask, l] : lights)
            if (mask & cam->cullingMask) pass.lights.push_back(l);
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (!(cam->cullingMask & (1 << drawn[i].layer))) continue;
            if (lastCamera[i] == c) pass.items.push_back(std::move(drawn[i].item));
            else pass.items.push_back(drawn[i].item);
        }
        for (auto& t : texts)
            if (cam->cullingMask & (1 << t.first)) pass.texts.push_back(t.second);
        addEffects(*cam, frame.effects, *this);
        frame.passes.push_back(std::move(pass));
    }
    scareFlash(frame.effects, engine.time().unscaledDeltaTime());
    // The canvases first, then the immediate-mode pass over them.
    addUiWidgets(engine, font_, [this](const std::shared_ptr<Texture>& t) { return image(t); }, frame);
    addGui(engine, screen, frame);
}

bool hasPlayer(const Engine& engine) {
    bool found = false;
    engine.forEachObject([&](GameObject& o) { found = found || o.getComponent("PlayerController") != nullptr; });
    return found;
}

void ensureViewer(Engine& engine) {
    if (hasPlayer(engine)) return;
    if (Camera* main = Camera::main(engine)) {
        // A level without the player: its main camera walks, unless something else turns it.
        bool looked = false;
        engine.forEachObject([&](GameObject& o) { looked = looked || o.getComponent("MouseLook") != nullptr; });
        if (!looked && !main->getComponent<WalkCamera>()) main->gameObject().addComponent<WalkCamera>();
        return;
    }
    if (!Camera::allCameras(engine).empty()) return;
    GameObject& o = engine.createObject("WalkCamera");
    o.setTag("MainCamera");
    o.transform().setPosition({0.0f, 1.6f, -4.0f});
    o.addComponent<Camera>()->nearClipPlane = 0.05f;
    o.addComponent<WalkCamera>();
    GameObject& torch = engine.createObject("Flashlight", &o);
    torch.transform().setLocalPosition({0.2f, -0.2f, 0.0f});
    Light* l = torch.addComponent<Light>();
    l->type = LightType::Spot;
    l->spotAngle = 55.0f;
    l->range = 15.0f;
    l->intensity = 1.6f;
}

}  // namespace dusk::window
