// Look, lean, zoom, sway and the kick stabiliser on the player's objects.
#include "tests/src/player/player_scene.h"

#include "src/player/delay_effect.h"
#include "src/player/mouse_look.h"
#include "src/player/player_functions.h"
#include "src/player/stabilize_kickback.h"
#include "src/player/zoom_effect.h"
#include "src/input/input_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dusk::KeyCode;
using player_test::PlayerScene;

// Works once buildPlayer has made the camera, which hangs below the look object and so follows its
// pitch.
dusk::Camera* mainCamera(PlayerScene& s) { return dusk::Camera::main(s.engine); }

struct ClampCase {
    float angle, min, max, expect;
};
class Clamp : public ::testing::TestWithParam<ClampCase> {};
// The order matters: 370 with limits of ±60 wraps to 10 and stays there, while clamping first
// would give 60. With limits of ±400 it still becomes 10, so the wrap happens even for an angle
// inside the limits.
TEST_P(Clamp, WrapsOnceThenClamps) {
    auto c = GetParam();
    EXPECT_FLOAT_EQ(MouseLook::ClampAngle(c.angle, c.min, c.max), c.expect);
}
INSTANTIATE_TEST_SUITE_P(Angles, Clamp,
                         ::testing::Values(ClampCase{370, -400, 400, 10}, ClampCase{-370, -400, 400, -10},
                                           ClampCase{370, -60, 60, 10}, ClampCase{90, -60, 60, 60},
                                           ClampCase{-90, -60, 60, -60}, ClampCase{30, -60, 60, 30}));

TEST(MouseLook, TurnsTheBodyAndPitchesTheLookObjectHoldingThePitchAtItsLimit) {
    PlayerScene s;
    s.buildPlayer();
    auto* look = s.look->addComponent<MouseLook>();
    s.finish();
    s.step();
    s.axis("Mouse X", 0.01f);
    s.axis("Mouse Y", 3.0f);
    s.step();
    // 0.01 × 15 / 30 × 60 degrees of yaw; the pitch hits its maximum at once.
    EXPECT_NEAR(look->rotationX, 0.3f, 1e-4);
    // The large mouse step overshoots the range, and the stored pitch itself is cut to 60. Moving
    // back down therefore responds at once, with no excess to undo.
    EXPECT_FLOAT_EQ(look->rotationY, 60.0f);
    const glm::vec3 fwd = s.player->transform().forward();
    // A yaw of 0.3 degrees moves forward.x by just 0.005, so the sign is checked and not the size.
    EXPECT_GT(fwd.x, 0.0f);
    EXPECT_GT(s.look->transform().forward().y, 0.8f) << "looking up";
}

TEST(MouseLook, WithTheCursorFreeNothingTurnsAndNothingSways) {
    PlayerScene s;
    s.buildPlayer();
    auto* look = s.look->addComponent<MouseLook>();
    auto* sway = s.weapon->addComponent<DelayEffect>();
    s.finish();
    s.step();
    s.engine.input().setCursorLockState(dusk::CursorLockMode::None);
    s.axis("Mouse X", 1.0f);
    s.axis("Mouse Y", 1.0f);
    s.step(5);
    EXPECT_FLOAT_EQ(look->rotationX, 0.0f);
    EXPECT_FLOAT_EQ(look->rotationY, 0.0f);
    EXPECT_EQ(s.weapon->transform().localPosition(), glm::vec3(0.0f));
    // The mouse axes are not scripted again. Locking the cursor is the one change, so the sway
    // that follows shows that the cursor state was what held it back.
    s.engine.input().setCursorLockState(dusk::CursorLockMode::Locked);
    s.step(5);
    EXPECT_TRUE(sway->isEnabled);
    EXPECT_LT(s.weapon->transform().localPosition().x, 0.0f) << "the held item lags behind the turn";
    // The lag is bounded: a steady turn to the right shifts the item left by 0.03 at most.
    EXPECT_GE(s.weapon->transform().localPosition().x, -0.03f);
}

TEST(MouseLook, LookSpeedFollowsTheFieldOfViewAndSingleAxesUseTheirOwnDivisor) {
    PlayerScene s;
    s.buildPlayer();
    auto* yaw = s.look->addComponent<MouseLook>();
    yaw->axes = RotationAxes::MouseX;
    s.finish();
    mainCamera(s)->fieldOfView = 30.0f;
    s.step();
    s.axis("Mouse X", 0.1f);
    s.step();
    // A single axis divides by 60 where both axes together divide by 30: 0.1 × 15 / 60 × 30 = 0.75
    // degrees, the last factor being the field of view set above.
    EXPECT_NEAR(yaw->rotationX, 0.1f * 15 / 60 * 30, 1e-4);
    EXPECT_EQ(s.player->transform().localRotation(), glm::quat(1, 0, 0, 0)) << "MouseX turns its own object";
}

TEST(PlayerFunctions, ALeanKeyRollsAndSlidesTheCameraUnlessAWallIsBeside) {
    PlayerScene s;
    s.buildPlayer();
    auto* lean = s.look->addComponent<PlayerFunctions>();
    lean->LeanRight = KeyCode::E;
    lean->LeanLeft = KeyCode::Q;
    s.finish();
    s.step();
    s.hold(KeyCode::E);
    s.step(60);
    // There is no floor here and the player falls, but the slide is read as a local position,
    // which the fall does not change.
    dusk::Transform& cam = mainCamera(s)->transform();
    EXPECT_GT(cam.localPosition().x, 0.05f);
    // The right vector dips below the horizon when the camera rolls clockwise.
    EXPECT_LT(cam.right().y, -0.01f) << "rolled to the right";
    s.release(KeyCode::E);
    s.step(200);
    EXPECT_NEAR(cam.localPosition().x, 0.0f, 1e-3);
}

TEST(PlayerFunctions, AWallWithinReachOnTheRightKeepsTheCameraUpright) {
    PlayerScene s;
    // The floor keeps the player beside the wall. Falling for 60 frames would carry it below the
    // wall, and the lean would no longer be blocked.
    s.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    s.buildPlayer();
    // The wall's inner face is at x = 0.8 - 0.1 = 0.7 from the player's axis.
    s.box("Wall", {0.8f, 2, 0}, {0.2f, 4, 4});
    auto* lean = s.look->addComponent<PlayerFunctions>();
    lean->LeanRight = KeyCode::E;
    s.finish();
    s.step();
    s.hold(KeyCode::E);
    s.step(60);
    EXPECT_NEAR(mainCamera(s)->transform().localPosition().x, 0.0f, 1e-4);
}

TEST(PlayerFunctions, ZoomApproachesTheTargetWithoutOvershooting) {
    PlayerScene s;
    s.buildPlayer();
    auto* lean = s.look->addComponent<PlayerFunctions>();
    lean->NormalFOV = 60;
    lean->ZoomFOV = 30;
    s.finish();
    s.step();
    s.hold(KeyCode::Mouse1);
    float last = 60;
    for (int i = 0; i < 200; ++i) {
        s.step();
        const float fov = mainCamera(s)->fieldOfView;
        // Each frame may only narrow the view, with a little slack for rounding, and it must not
        // pass below the target. A step too large for the remaining distance would fail here.
        ASSERT_LE(fov, last + 1e-5f);
        ASSERT_GE(fov, 30.0f);
        last = fov;
    }
    EXPECT_NEAR(last, 30.0f, 0.01f);
}

TEST(ZoomEffect, ReadsTheZoomKeyFromTheLookupEveryFrame) {
    PlayerScene s;
    s.buildPlayer();
    // Nothing hands this lookup to the effect, which has to find it in the world by itself.
    auto& gm = s.engine.createObject("GAMEMANAGER");
    auto* lookup = gm.addComponent<InputManager>();
    auto* zoom = s.look->addComponent<ZoomEffect>();
    s.finish();
    lookup->Inputs = {{"Zoom", "Z"}};
    s.step();
    EXPECT_EQ(zoom->ZoomKey, KeyCode::Z);
    s.hold(KeyCode::Z);
    s.step(30);
    EXPECT_LT(mainCamera(s)->fieldOfView, 45.0f);
}

TEST(StabilizeKickback, EasesThePivotBackToRestAfterTheFrame) {
    PlayerScene s;
    s.buildPlayer();
    auto* calm = s.look->addComponent<StabilizeKickback>();
    // The component sits on the look object but turns the one named here, so the pivot has to be
    // assigned before it runs.
    calm->myTransform = s.pivot;
    s.finish();
    s.pivot->transform().setLocalEulerAngles({12, 0, 0});
    s.step(200);
    // At 12 degrees the dot product is cos 6 = 0.9945. Passing 0.99999 means that less than about
    // half a degree is left.
    EXPECT_GT(std::abs(glm::dot(s.pivot->transform().localRotation(), glm::quat(1, 0, 0, 0))), 0.99999f);
}

}  // namespace
