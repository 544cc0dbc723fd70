// The walk-around controls come only to levels without the real player: on the main camera,
// or on a camera of their own when the level has none.
#include "app/window/scene_frame.h"
#include "app/window/walk_camera.h"

#include "engine/core/core.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Stands for the game's text mesh (a keypad's display): found by its type name too.
class TextMesh : public dusk::Component {
    DUSK_COMPONENT(TextMesh)
public:
    std::string text;
    float characterSize = 1.0f;
};
void TextMesh::reflect(dusk::Reflector<TextMesh>& r) {
    r.field("text", &TextMesh::text);
    r.field("characterSize", &TextMesh::characterSize);
}

std::vector<std::string> textsDrawn(dusk::window::SceneFrameBuilder& build, dusk::Engine& engine) {
    dusk::gfx::Frame frame;
    build(engine, {320, 240}, frame);
    std::vector<std::string> out;
    for (auto& pass : frame.passes)
        for (auto& t : pass.texts) out.push_back(t.text);
    return out;
}

// The gatherer remembers which objects carry a text mesh between changes of the scene: a
// display that comes, is switched off or goes is seen from the next frame on, and a text
// changed in place is drawn as it is now.
TEST(SceneFrame, TextMeshesThatComeChangeAndGoAreDrawnAsTheyAreNow) {
    dusk::Engine engine;
    engine.createObject("Eye").addComponent<dusk::Camera>();
    dusk::window::SceneFrameBuilder build;
    auto& first = engine.createObject("Keypad");
    first.addComponent<TextMesh>()->text = "1234";
    using Texts = std::vector<std::string>;
    EXPECT_EQ(textsDrawn(build, engine), Texts{"1234"});
    first.getComponent<TextMesh>()->text = "12";
    EXPECT_EQ(textsDrawn(build, engine), Texts{"12"});
    auto& second = engine.createObject("Sign");
    second.addComponent<TextMesh>()->text = "EXIT";
    EXPECT_EQ(textsDrawn(build, engine), (Texts{"12", "EXIT"}));
    first.getComponent<TextMesh>()->setEnabled(false);
    EXPECT_EQ(textsDrawn(build, engine), Texts{"EXIT"});
    first.getComponent<TextMesh>()->setEnabled(true);
    second.setActive(false);
    EXPECT_EQ(textsDrawn(build, engine), Texts{"12"});
    engine.destroy(first);
    engine.step(0.02);
    EXPECT_EQ(textsDrawn(build, engine), Texts{});
}

}  // namespace
