#include "app/window/scene_frame.h"

#include "app/window/sample_scene.h"
#include "app/window/walk_camera.h"

namespace dusk::window {

void ensureViewer(Engine& engine) {
    if (engine.findObjectOfType<WalkCamera>()) return;
    GameObject& o = engine.createObject("WalkCamera");
    o.transform().setPosition({0.0f, 1.6f, -3.5f});
    o.addComponent<WalkCamera>();
}

void buildSceneFrame(Engine& engine, glm::ivec2 screen, gfx::Frame& frame) {
    gfx::SampleOptions o;
    if (auto* walker = engine.findObjectOfType<WalkCamera>()) {
        o.eye = walker->transform().position();
        o.look = walker->transform().rotation();
    }
    frame = gfx::sampleRoom(screen, o);
}

}  // namespace dusk::window
