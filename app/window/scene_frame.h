#pragma once
// The picture of the engine's scene: every enabled camera in depth order with the level's
// mesh renderers and lights, the cameras' image effects, and the immediate-mode GUI pass.
// Meshes and textures are converted once and again only when their revision changes.
#include "app/window/font_atlas.h"
#include "app/window/render_frame.h"
#include "engine/core/engine.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace dusk {
class QualitySettings;
struct Material;
struct Mesh;
struct Texture;
}  // namespace dusk

namespace dusk::window {

// The lighting of a level: the "render" section of its settings ("ambient": [r, g, b],
// "fog": true, "fogColor": [r, g, b], "fogStart", "fogEnd"); a dark house by default.
struct SceneLighting {
    glm::vec3 ambient{0.03f, 0.03f, 0.035f};
    gfx::Fog fog{true, {0.0f, 0.0f, 0.0f}, 6.0f, 40.0f};
};
SceneLighting sceneLighting(Engine& engine);

// What the engine's quality settings mean to the renderer: samples, anisotropy, texture
// size as a mip bias, bones per vertex, the shadow views' size, distance and cascades.
gfx::Quality renderQuality(const QualitySettings& settings);

class SceneFrameBuilder {
public:
    // The font texts are measured with (the renderer's); without one texts are left out.
    explicit SceneFrameBuilder(gfx::FontAtlas* font = nullptr) : font_(font) {}

    void operator()(Engine& engine, glm::ivec2 screen, gfx::Frame& frame);

    std::shared_ptr<const gfx::MeshData> mesh(const std::shared_ptr<Mesh>& mesh);
    // One surface of a model (its sub-mesh `part`), drawn with its own material.
    std::shared_ptr<const gfx::MeshData> meshPart(const std::shared_ptr<Mesh>& mesh, size_t part);
    std::shared_ptr<const gfx::Image> image(const std::shared_ptr<Texture>& texture);

private:
    template <class Source, class Converted>
    struct Entry {
        std::weak_ptr<Source> source;
        std::uint32_t revision = 0;
        std::shared_ptr<const Converted> converted;
    };
    void addGui(Engine& engine, glm::ivec2 screen, gfx::Frame& frame);
    // The objects with a text mesh and that component, as of the scene's last change.
    const std::vector<std::pair<GameObject*, Component*>>& textMeshes(Engine& engine);
    bool hasTextMesh(const GameObject& o) const;
    void surfaceOf(const Material& m, gfx::DrawItem& d);
    std::vector<std::pair<int, gfx::WorldText>> worldTexts(Engine& engine);
    std::vector<std::pair<GameObject*, Component*>> textMeshes_;
    const Engine* textMeshesOf_ = nullptr;
    std::uint64_t textMeshesAt_ = 0;
    size_t textMeshesCount_ = 0;
    void scareFlash(gfx::Effects& fx, float dt);
    float flash_ = 0.0f;
    float lastAberration_ = 0.0f;
    std::map<const Mesh*, Entry<Mesh, gfx::MeshData>> meshes_;
    std::map<std::pair<const Mesh*, size_t>, Entry<Mesh, gfx::MeshData>> parts_;
    std::map<const Texture*, Entry<Texture, gfx::Image>> images_;
    gfx::FontAtlas* font_;
};

// Whether the level has the real player (a PlayerController, found by its type name).
bool hasPlayer(const Engine& engine);
// Only in levels without the real player: the main camera gets the walk-around controls,
// and a scene with no camera at all gets a walking one tagged "MainCamera" that carries a
// flashlight.
void ensureViewer(Engine& engine);

}  // namespace dusk::window
