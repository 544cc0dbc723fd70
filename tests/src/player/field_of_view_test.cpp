// The player's field of view: the stored choice reaching the camera (held to 60°–110°, the
// level's angle without one or with a damaged one), the zoom keeping its share of it, the
// look turning in proportion, and a new choice taken while zoomed.
#include "tests/src/player/player_scene.h"

#include "src/game/dravik_game_manager.h"
#include "src/player/field_of_view_setting.h"
#include "src/player/mouse_look.h"
#include "src/player/player_functions.h"
#include "src/player/zoom_effect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using dusk::KeyCode;
using player_test::PlayerScene;

// A player whose camera takes its angle from a config file. Tests add their zoom or look component
// after construction and then call finish() themselves.
struct ViewScene : PlayerScene {
    Dravik_GameManager* manager = nullptr;
    dusk::Camera* camera = nullptr;
    FieldOfViewSetting* view = nullptr;

    // `stored` is the file's "FieldOfView" line, if any; the level's camera has `levelAngle`.
    explicit ViewScene(std::optional<std::string> stored, float levelAngle = 60.0f) {
        // The file is written before the manager is created, so that the manager finds it. The
        // Volume line keeps the section present even when no choice is stored.
        data.writeConfig("GameConfig", "[Game]\nVolume \"1\"\n" +
                                           (stored ? "FieldOfView \"" + *stored + "\"\n" : std::string()));
        manager = engine.createObject("GAMEMANAGER").addComponent<Dravik_GameManager>();
        buildPlayer();
        camera = dusk::Camera::main(engine);
        // Set before the setting component is added, so that levelFieldOfView becomes this angle
        // and not the camera's own default.
        camera->fieldOfView = levelAngle;
        view = camera->gameObject().addComponent<FieldOfViewSetting>();
    }
};

TEST(FieldOfView, TheStoredChoiceReachesTheCameraWithinItsRange) {
    struct Case {
        std::optional<std::string> stored;
        float level, expect;
    };
    // Only a stored choice is held to the range: 150 becomes 110 and 30 becomes 60, while a level
    // angle of 50 without a choice stays 50. Scale() is the result over the level's angle, so 80
    // on a level of 50 gives 1.6.
    for (const Case& c : {Case{std::nullopt, 60, 60}, Case{"90", 60, 90}, Case{"150", 60, 110}, Case{"30", 60, 60},
                          Case{"75.5", 60, 75.5f}, Case{"wide", 60, 60}, Case{std::nullopt, 50, 50},
                          Case{"80", 50, 80}}) {
        ViewScene s(c.stored, c.level);
        s.finish();
        s.step();
        EXPECT_FLOAT_EQ(s.camera->fieldOfView, c.expect) << c.stored.value_or("none") << " at " << c.level;
        EXPECT_FLOAT_EQ(s.view->levelFieldOfView, c.level);
        EXPECT_FLOAT_EQ(s.view->Scale(), c.expect / c.level);
        // Comparing two booleans checks both ways: the warning appears for "wide" and for no other
        // row. An absent choice compares as unequal.
        EXPECT_EQ(s.log.contains("Config: \"Game\" \"FieldOfView\" holds \"wide\", which is not a number; the default is used"),
                  c.stored == "wide");
    }
}

TEST(FieldOfView, TheZoomKeepsItsShareOfTheChosenView) {
    // Either component can do the zooming. ZoomEffect keeps its default angles here, and these
    // must give the same 40 of 60 that PlayerFunctions is given explicitly.
    for (bool standAlone : {false, true}) {
        ViewScene s("90");
        if (standAlone) {
            auto* zoom = s.look->addComponent<ZoomEffect>();
            zoom->ZoomKey = KeyCode::Mouse1;
        } else {
            auto* lean = s.look->addComponent<PlayerFunctions>();
            lean->NormalFOV = 60;
            lean->ZoomFOV = 40;
        }
        s.finish();
        s.step(100);
        EXPECT_NEAR(s.camera->fieldOfView, 90.0f, 0.01f) << standAlone;
        s.hold(KeyCode::Mouse1);
        // The angle approaches its target over many frames, hence the long runs and the small
        // tolerance. The target is 90 * 40 / 60 = 60.
        s.step(200);
        EXPECT_NEAR(s.camera->fieldOfView, 60.0f, 0.01f) << "40 of 60 is 60 of 90";
        s.release(KeyCode::Mouse1);
        s.step(200);
        EXPECT_NEAR(s.camera->fieldOfView, 90.0f, 0.01f);
    }
}

TEST(FieldOfView, TheLookTurnsInProportionToTheView) {
    float turned[2] = {};
    for (int i = 0; i < 2; ++i) {
        ViewScene s(i == 0 ? "60" : "90");
        auto* look = s.look->addComponent<MouseLook>();
        s.finish();
        s.step();
        s.axis("Mouse X", 0.1f);
        s.step();
        turned[i] = look->rotationX;
    }
    // The expected turn is 0.1 * 15 / 30 * 60 = 3 degrees at a view of 60, and 4.5 degrees at 90.
    EXPECT_NEAR(turned[0], 0.1f * 15 / 30 * 60, 1e-4f);
    EXPECT_NEAR(turned[1], turned[0] * 1.5f, 1e-4f);
}

TEST(FieldOfView, AChoiceAppliedWhileZoomedScalesTheZoomedView) {
    ViewScene s("90");
    auto* lean = s.look->addComponent<PlayerFunctions>();
    lean->NormalFOV = 60;
    lean->ZoomFOV = 40;
    s.finish();
    s.hold(KeyCode::Mouse1);
    s.step(200);
    ASSERT_NEAR(s.camera->fieldOfView, 60.0f, 0.01f);
    s.manager->Serialize("Game", "FieldOfView", "105");
    s.manager->Refresh();
    // A single frame is allowed after Refresh(), so a view that eased towards the new angle would
    // fail. The zoomed view goes from 60 to 105 * 40 / 60 = 70, and with a choice of 60 to 40.
    s.step();
    EXPECT_NEAR(s.camera->fieldOfView, 70.0f, 0.05f) << "at once, still zoomed";
    s.manager->Serialize("Game", "FieldOfView", "60");
    s.manager->Refresh();  // a second Apply within the first's window
    s.step();
    EXPECT_NEAR(s.camera->fieldOfView, 40.0f, 0.05f);
    s.manager->RemoveSectionKey("Game", "FieldOfView");
    s.manager->Refresh();
    s.release(KeyCode::Mouse1);
    s.step(200);
    EXPECT_NEAR(s.camera->fieldOfView, 60.0f, 0.01f) << "the key gone, the level's angle again";
}

}  // namespace
