/*
 * Drives the grabbing of doors, levers, drawers and valves through the player's hand. The tests
 * put a fitting before the player, hold the use key for some frames, feed a mouse axis and read
 * back the hinge motor, the position or the turn. Grabbing comes first and the axis second, and
 * because the look is read after the move, a changed axis shows one frame late. Several tests also
 * check that the look is handed back when a hold ends. The last test covers LeverAngle alone and
 * needs no hand.
 */
#include "tests/src/interaction/grab_scene.h"

#include "src/interaction/lever_angle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace grab_test;

namespace {

TEST(DynamicObjectManager, HingeFollowsTheLookWhileHeldAndTheCameraStays) {
    struct Case {
        Kind kind;
        const char* axisName;
        float speed;  // the scene's moveDoorSpeed / moveLeverSpeed
    };
    // Doors answer to the horizontal axis and levers to the vertical one. The speeds repeat the
    // scene's settings, so the two must be changed together.
    for (const Case& c : {Case{Kind::Door, "Mouse X", 2.0f}, Case{Kind::Lever, "Mouse Y", 3.0f}}) {
        GrabScene s;
        auto& fitting = s.hinged(c.kind);
        auto* hinge = fitting.gameObject().getComponent<dusk::HingeJoint>();
        const float yaw = s.yaw();
        s.hold(2);
        s.axis(c.axisName, 0.5f);
        s.step(3);
        EXPECT_TRUE(s.hand->isHeld);
        EXPECT_TRUE(fitting.isHolding);
        EXPECT_TRUE(hinge->useMotor);
        // Velocity is axis times speed times 10: the door gets 0.5 * 2 * 10 = 10 and the lever 0.5
        // * 3 * 10 = 15. The force leaves out the axis, giving 20 and 30.
        EXPECT_FLOAT_EQ(hinge->motor.targetVelocity, 0.5f * c.speed * 10.0f);
        EXPECT_FLOAT_EQ(hinge->motor.force, c.speed * 10.0f);
        EXPECT_FALSE(s.look->enabled());
        EXPECT_FALSE(s.sway->isEnabled);
        EXPECT_FLOAT_EQ(s.yaw(), yaw) << "the camera does not turn";
        // Let go: from that frame on the motor is off and the look is back.
        s.letGo();
        EXPECT_FALSE(hinge->useMotor);
        EXPECT_FLOAT_EQ(hinge->motor.targetVelocity, 0.0f);
        EXPECT_FALSE(fitting.isHolding);
        EXPECT_TRUE(s.look->enabled());
        EXPECT_TRUE(s.sway->isEnabled);
    }
}

TEST(DynamicObjectManager, HeldDoorReallySwings) {
    GrabScene s;
    auto& door = s.hinged(Kind::Door);
    s.hold(2);
    s.axis("Mouse X", -1.0f);
    // At axis -1 the motor aims for -20 degrees a second, so 0.8 s gives at most about -16
    // degrees. The bound of -10 leaves room for the door to gather speed.
    s.step(40);
    EXPECT_LT(door.gameObject().getComponent<dusk::HingeJoint>()->angle(), -10.0f);
}

TEST(DynamicObjectManager, DoorSwungOutOfSightStopsBeingDrivenWhenLetGo) {
    GrabScene s;
    auto& door = s.hinged(Kind::Door);
    auto* hinge = door.gameObject().getComponent<dusk::HingeJoint>();
    s.hold(2);
    s.axis("Mouse X", -4.0f);  // 80 degrees a second
    // 1.2 s at up to 80 degrees a second carries the door well out of the line of sight while it
    // is still held.
    s.step(60);
    s.axis("Mouse X", 0.0f);
    s.letGo();
    EXPECT_FALSE(s.hand->objectRaycast) << "the door has left the crosshair";
    // The ray finds nothing at this point, so the motor can be stopped only through the fitting
    // the hand remembers, not through the one it aims at.
    EXPECT_FALSE(hinge->useMotor);
}

TEST(DynamicObjectManager, AHeldFittingDestroyedLetsGo) {
    GrabScene s;
    auto& drawer = s.fitting(Kind::Drawer);
    s.hold(3);
    ASSERT_TRUE(s.hand->isHeld);
    // The key is still down when the drawer vanishes, so the hand has to notice the loss itself;
    // no release comes to clean up its state.
    s.engine.destroy(drawer.gameObject());
    s.step(2);
    EXPECT_FALSE(s.hand->isHeld);
    EXPECT_FALSE(s.hand->firstGrab);
    EXPECT_TRUE(s.look->enabled());
}

TEST(DynamicObjectManager, LookIsGivenBackOnlyWhenAHoldEndsOutsideThePause) {
    {
        // Another lock holds the look; with nothing grabbed it stays locked.
        GrabScene s;
        s.hinged(Kind::Door);
        s.look->setEnabled(false);
        // Nothing was ever grabbed here. A hand that enabled the look on every frame without a
        // hold would undo locks set by others.
        s.step(3);
        EXPECT_FALSE(s.look->enabled());
    }
    for (bool paused : {false, true}) {
        GrabScene s;
        s.hinged(Kind::Door);
        s.hold(3);
        s.manager->isPaused = paused;
        s.letGo();
        // Letting go during the pause ends the hold but leaves the look off, since the pause still
        // needs it locked.
        EXPECT_EQ(s.look->enabled(), !paused);
    }
}

TEST(DynamicObjectManager, DrawerStaysWithinItsTravelButForOneFrame) {
    GrabScene s;
    auto& drawer = s.fitting(Kind::Drawer, Lock::Normal, [](DynamicObject& d) {
        d.MinMove = 0.0f;
        d.MaxMove = 0.4f;
        // Starting at 0.2, in the middle of the travel, leaves room to push towards either limit.
        d.gameObject().transform().setPosition({0.0f, 0.0f, 0.2f});
    });
    const float step = 5.0f * 0.02f;  // Mouse Y 5 at speed 1: 0.1 a frame
    auto z = [&] { return drawer.transform().localPosition().z; };
    struct Push {
        float axis;
        float limit;
    };
    // One drawer serves both pushes. The first goes 0.2, 0.3, 0.4 and ends at 0.5; the second
    // starts from 0.4, where the first was brought back to, and ends at -0.1.
    for (const Push& p : {Push{5.0f, 0.4f}, Push{-5.0f, 0.0f}}) {
        s.hold(2);
        s.axis("Mouse Y", p.axis);
        float lowest = z(), highest = z();
        // 20 frames are far more than either push needs, so an overshoot that grew from frame to
        // frame would show in the recorded extremes.
        for (int i = 0; i < 20; ++i) {
            s.step();
            lowest = std::min(lowest, z());
            highest = std::max(highest, z());
        }
        EXPECT_LE(highest, 0.4f + step + 1e-4f);
        EXPECT_GE(lowest, 0.0f - step - 1e-4f);
        EXPECT_NEAR(z(), p.limit + (p.axis > 0 ? step : -step), 1e-4f) << "one frame past, no more";
        // A held frame without movement takes it back to the limit (the look is read after
        // the move, so a change shows the frame after).
        s.axis("Mouse Y", 0.0f);
        s.step(2);
        EXPECT_NEAR(z(), p.limit, 1e-5f);
        s.letGo();
    }
}

TEST(DynamicObjectManager, ReverseMoveInvertsTheDrawer) {
    for (bool reverse : {false, true}) {
        GrabScene s;
        auto& drawer = s.fitting(Kind::MovableInteract, Lock::Normal, [&](DynamicObject& d) {
            d.moveX = true;
            d.reverseMove = reverse;
            d.MinMove = -1.0f;
            d.MaxMove = 1.0f;
            d.InteractPos = 10.0f;
        });
        s.hold(2);
        s.axis("Mouse Y", 1.0f);
        s.step(5);
        const float x = drawer.transform().localPosition().x;
        // The sign is already turned in the hand's own reading, and the position follows from
        // that.
        EXPECT_EQ(s.hand->mouseY, reverse ? -1.0f : 1.0f);
        // The look is read after the move: four moving frames of 0.02.
        EXPECT_NEAR(x, reverse ? -0.08f : 0.08f, 1e-4f) << reverse;
    }
}

TEST(DynamicObjectManager, LockedAndJammedAnswerWithAHintAndStayPut) {
    const std::string custom = "The lock is rusted shut.";
    struct Case {
        Kind kind;
        Lock lock;
        std::string customText;
        bool withKey;
        std::string shown;
    };
    // The rows fix which text wins. A locked fitting shows its custom text, or the built-in one
    // for its kind when that is empty, and shows nothing when the key is carried. A jammed fitting
    // ignores both the custom text and the key.
    const Case cases[] = {
        {Kind::Drawer, Lock::Locked, custom, false, custom},
        {Kind::Drawer, Lock::Locked, "", false, "这个抽屉是锁着的，你需要一把钥匙才能打开!"},
        {Kind::Drawer, Lock::Locked, custom, true, ""},
        {Kind::Drawer, Lock::Jammed, custom, false, "抽屉卡住了"},
        {Kind::Door, Lock::Locked, "", false, "门被锁了，你需要用钥匙打开!"},
        {Kind::Door, Lock::Locked, "", true, ""},
        {Kind::Door, Lock::Jammed, custom, true, "门卡住了."},
    };
    for (const Case& c : cases) {
        GrabScene s;
        if (c.withKey) s.fill({{inventory_test::Key, 1}});
        auto& o = c.kind == Kind::Door ? s.hinged(c.kind, c.lock) : s.fitting(c.kind, c.lock, [&](DynamicObject& d) {
            // The wide travel makes sure that the lock, and not a limit, is what keeps the drawer
            // in place.
            d.MinMove = -1.0f;
            d.MaxMove = 1.0f;
        });
        o.CustomLockedText = c.customText;
        const glm::vec3 at = o.transform().position();
        s.hold(2);
        // Both axes are pushed because the door listens to one and the drawer to the other.
        s.axis("Mouse X", 1.0f);
        s.axis("Mouse Y", 1.0f);
        s.step(3);
        EXPECT_EQ(s.hint->text, c.shown) << c.shown;
        EXPECT_EQ(o.transform().position(), at);
        if (auto* hinge = o.gameObject().getComponent<dusk::HingeJoint>()) {
            EXPECT_FALSE(hinge->useMotor);
        }
    }
}

TEST(DynamicObjectManager, ValveTurnsUntilItsBarIsFullThenNeverAgain) {
    GrabScene s;
    // The bar runs 0 → 10 over 2 s, so it is full (1) after 0.2 s: ten frames.
    auto& valve = s.fitting(Kind::Valve, Lock::Normal, [](DynamicObject& d) {
        d.valveRotateSpeed = 3.0f;
        d.valveRotateTime = 0.2f;
    });
    auto roll = [&] {
        // Euler angles may come back as 0 to 360, so a small negative turn reads as, say, 350;
        // this maps it to -10 and keeps the sign usable.
        const float r = valve.transform().localEulerAngles().z;
        return r > 180.0f ? r - 360.0f : r;
    };
    s.hold(3);
    EXPECT_TRUE(s.slider->gameObject().activeSelf());
    EXPECT_LT(roll(), 0.0f) << "turning";
    // Together with the first three frames this is twice the time the bar needs, which gives a
    // second event the chance to show.
    s.step(17);
    EXPECT_FLOAT_EQ(valve.rotateValue, 1.0f);
    EXPECT_TRUE(valve.valveInvoked);
    const float stopped = roll();
    s.step(10);
    EXPECT_FLOAT_EQ(roll(), stopped) << "a full valve stops turning";
    EXPECT_EQ(s.interacted, 1);
    s.letGo();
    EXPECT_FALSE(s.slider->gameObject().activeSelf());
    // Ten frames would fill an empty bar again, so a valve that started over would turn or fire a
    // second time.
    s.hold(10);
    EXPECT_FALSE(s.slider->gameObject().activeSelf()) << "no bar for a valve already turned";
    EXPECT_FLOAT_EQ(roll(), stopped);
    EXPECT_EQ(s.interacted, 1);
}

TEST(DynamicObjectManager, PartlyTurnedValveGoesOnFromItsValue) {
    GrabScene s;
    // From 0 the bar needs 50 frames to be full; from where the first turn left it, fewer.
    auto& valve = s.fitting(Kind::Valve, Lock::Normal, [](DynamicObject& d) {
        d.valveRotateSpeed = 2.0f;
        d.valveRotateTime = 1.0f;
    });
    // About half the bar. The lower bound below is loose because the first frames go into aiming
    // and grabbing.
    s.hold(25);
    s.letGo();
    const float partly = valve.rotateValue;
    EXPECT_GT(partly, 0.3f);
    EXPECT_LT(partly, 1.0f);
    s.step(5);
    EXPECT_FLOAT_EQ(valve.rotateValue, partly) << "kept while let go";
    s.hold(3);
    EXPECT_GE(valve.rotateValue, partly);
    // The second hold lasts 35 frames, fewer than the 50 needed from zero, so the bar can be full
    // only if it went on from the kept value.
    s.step(32);
    EXPECT_FLOAT_EQ(valve.rotateValue, 1.0f);
    EXPECT_EQ(s.interacted, 1);
}

TEST(DynamicObjectManager, OnlyTheTaggedFittingsAreGrabbed) {
    GrabScene s;
    auto& door = s.fitting(Kind::Drawer, Lock::Normal, {}, "Untagged");
    s.hold(5);
    // The ray does hit the object; the missing tag alone keeps it from being taken.
    EXPECT_EQ(s.hand->objectRaycast.get(), &door.gameObject());
    EXPECT_FALSE(s.hand->isDynamic);
    EXPECT_FALSE(s.hand->isHeld);
    EXPECT_TRUE(s.look->enabled());
}

TEST(DynamicObjectManager, UseKeyComesFromTheUseBinding) {
    GrabScene s;
    auto* lookup = s.gm->addComponent<InputManager>();
    s.step();
    s.hand->inputManager = lookup;
    // F differs from the usual E, so the check cannot pass on a default. It is written after the
    // lookup has had a frame of its own.
    lookup->Inputs = {{"Use", std::string("F")}};
    s.step();
    EXPECT_TRUE(s.hand->isSet);
    EXPECT_EQ(s.hand->UseKey, dusk::KeyCode::F);
}

TEST(LeverAngle, KinematicExactlyWhileHeldAndLogsItsAngle) {
    inventory_test::InventoryScene s;
    auto& o = s.engine.createObject("Lever");
    o.transform().setEulerAngles({30.0f, 0.0f, 0.0f});
    auto* body = o.addComponent<dusk::Rigidbody>();
    auto* lever = o.addComponent<LeverAngle>();
    lever->DebugEulerAngle = true;
    // Going on, off and on again shows that the body follows the flag both ways.
    for (bool hold : {true, false, true}) {
        lever->hold = hold;
        s.step();
        EXPECT_EQ(body->isKinematic, hold);
    }
    EXPECT_TRUE(s.log.contains("30"));
}

}  // namespace
