// The walk-around controls come only to levels without the real player: on the main camera,
// or on a camera of their own when the level has none.
#include "app/window/scene_frame.h"
#include "app/window/walk_camera.h"

#include "engine/core/core.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

namespace {

// Stands for the player's controller: the window looks for it by type name only.
class PlayerController : public dusk::Component {
    DUSK_COMPONENT(PlayerController)
};
void PlayerController::reflect(dusk::Reflector<PlayerController>&) {}

struct ViewerCase {
    bool player, camera, walker;
};
class Viewer : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(Viewer, WalkCameraOnlyWithoutPlayerAndCamera) {
    const ViewerCase c = GetParam();
    dusk::LogCapture log;
    dusk::Engine engine;
    if (c.player) engine.createObject("Player").addComponent<PlayerController>();
    if (c.camera) {
        auto& cam = engine.createObject("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<dusk::Camera>();
    }
    EXPECT_EQ(dusk::window::hasPlayer(engine), c.player);
    dusk::window::ensureViewer(engine);
    EXPECT_EQ(engine.findObjectOfType<dusk::window::WalkCamera>() != nullptr, c.walker);
}

INSTANTIATE_TEST_SUITE_P(Levels, Viewer,
                         ::testing::Values(ViewerCase{false, false, true}, ViewerCase{true, false, false},
                                           ViewerCase{false, true, true}, ViewerCase{true, true, false}));

}  // namespace
