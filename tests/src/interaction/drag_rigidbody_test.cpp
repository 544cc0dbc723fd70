/*
 * Checks how a physics object is taken up, carried, zoomed, turned, dropped and thrown, in a scene
 * stepped by hand. The ray first has to find the object, then the grab key makes a request, and
 * the request becomes a hold if the object has a rigid body. During the hold the lean, the sway,
 * the crosshair and other player parts are switched off, so the tests of letting go also check
 * that they come back. A take-up locks the grab key for half a second, which a test has to wait
 * out before it drops by key.
 */
#include "tests/src/interaction/drag_scene.h"

#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace {

using drag_test::DragScene;
using dusk::KeyCode;

TEST(DragRigidbody, WhatCanBeTakenUp) {
    // The two results are separate because tag and layer decide whether the ray accepts an object,
    // while carrying also needs a rigid body: the last case is aimed at but not carried.
    struct Case {
        const char* tag;
        const char* layer;
        bool withBody;
        bool aimed, carried;
    };
    for (const Case& c : {Case{"Grab", "Interact", true, true, true}, Case{"OnlyGrab", "Interact", true, true, true},
                          Case{"Untagged", "Interact", true, false, false}, Case{"Grab", "Default", true, false, false},
                          Case{"Grab", "Interact", false, true, false}}) {
        DragScene s;
        auto& o = s.box("Box", 2.0f, c.withBody, c.tag, c.layer);
        s.step(2);
        EXPECT_EQ(s.drag->objectRaycast.get() == &o, c.aimed) << c.tag << " " << c.layer;
        EXPECT_EQ(s.manager->canGrab, c.aimed);
        s.press(KeyCode::G);
        s.step(5);
        EXPECT_EQ(s.drag->isObjectHeld, c.carried) << c.tag << " " << c.layer << " " << c.withBody;
        EXPECT_EQ(s.drag->CheckHold(), c.carried);
        EXPECT_EQ(s.drag->objectHeld.get() == &o, c.carried);
    }
}

TEST(DragRigidbody, WithoutARigidBodyTheRequestStandsUntilWithdrawn) {
    DragScene s;
    s.box("Statue", 2.0f, false);
    s.takeUp();
    s.step(40);  // longer than the anti-spam pause: nothing was taken up, so nothing locks the key
    EXPECT_TRUE(s.drag->GrabObject);
    EXPECT_FALSE(s.drag->isObjectHeld);
    EXPECT_FALSE(s.drag->antiSpam);
    EXPECT_TRUE(s.lean->enabled());
    EXPECT_TRUE(s.crosshair->enabled());
    // The key works as a toggle: with the request still standing, a second press withdraws it.
    s.press(KeyCode::G);
    EXPECT_FALSE(s.drag->GrabObject);
    EXPECT_FALSE(s.drag->tryPickupObject);
}

TEST(DragRigidbody, CarryDistance) {
    struct Case {
        float away;
        std::optional<float> fixed;  // a DragDistance on the object
        float carried;
    };
    // Without a DragDistance, a box 1.8 m away is carried where it is and one 2.5 m away is drawn
    // in to 1.75 m. With one, the fixed distance wins in both directions: 2.5 m is drawn in to 2 m
    // and 1.6 m is pushed out to 2 m.
    for (const Case& c : {Case{2.5f, std::nullopt, 1.75f}, Case{1.8f, std::nullopt, 1.8f}, Case{2.5f, 2.0f, 2.0f},
                          Case{1.6f, 2.0f, 2.0f}}) {
        DragScene s;
        auto& o = s.box("Box", c.away);
        if (c.fixed) o.addComponent<DragDistance>()->dragDistance = *c.fixed;
        s.takeUp();
        ASSERT_TRUE(s.drag->isObjectHeld) << c.away;
        EXPECT_NEAR(s.drag->distance, c.carried, 1e-4f) << c.away;  // the box settles a hair on its shelf
        // The line above checks the target distance; these 60 frames give the body time to get
        // there, hence the wider tolerance below.
        s.step(60);
        EXPECT_NEAR(s.distanceTo(o), c.carried, 0.05f) << c.away;
    }
}

TEST(DragRigidbody, TakingUpSwitchesThePlayerPartsAndDroppingSwitchesThemBack) {
    DragScene s;
    auto& o = s.box("Box", 2.5f);  // carried at 1.75 m, clear of its shelf
    auto* boxCollider = o.getComponent<dusk::Collider>();
    auto& physics = s.engine.system<dusk::PhysicsWorld>();
    s.takeUp();
    ASSERT_TRUE(s.drag->isObjectHeld);
    EXPECT_FALSE(DragScene::body(o).useGravity);
    EXPECT_TRUE(DragScene::body(o).freezeRotation);
    EXPECT_FALSE(s.lean->enabled());
    EXPECT_FALSE(s.sway->isEnabled);
    EXPECT_FALSE(s.crosshair->enabled());
    EXPECT_FALSE(s.scripts->SetScriptEnabledGlobal);
    EXPECT_TRUE(s.manager->isOverlapping);
    EXPECT_TRUE(s.grabBar->activeSelf());
    // The pair is ignored while carrying, so the box cannot push against the player holding it,
    // and has to collide again after the drop.
    EXPECT_TRUE(physics.isIgnoringCollision(*boxCollider, *s.capsule));
    // The held flags on the manager and the ray are read after one more frame, not straight after
    // the take-up.
    s.step();
    EXPECT_TRUE(s.manager->isHeld);
    EXPECT_TRUE(s.ray->isHeld);

    s.waitOutAntiSpam();
    const float carriedAt = o.transform().position().y;
    s.press(KeyCode::G);
    EXPECT_FALSE(s.drag->isObjectHeld);
    EXPECT_FALSE(s.drag->GrabObject);
    EXPECT_EQ(s.drag->objectHeld.get(), nullptr);
    EXPECT_TRUE(DragScene::body(o).useGravity);
    EXPECT_FALSE(DragScene::body(o).freezeRotation);
    EXPECT_TRUE(s.lean->enabled());
    EXPECT_TRUE(s.sway->isEnabled);
    EXPECT_TRUE(s.crosshair->enabled());
    EXPECT_TRUE(s.scripts->SetScriptEnabledGlobal);
    EXPECT_FALSE(s.manager->isOverlapping);
    EXPECT_FALSE(s.grabBar->activeSelf());
    EXPECT_FALSE(physics.isIgnoringCollision(*boxCollider, *s.capsule));
    EXPECT_FALSE(s.manager->isHeld);
    // 30 frames are 0.6 s, enough for a free fall of about 1.8 m, so half a metre is a wide
    // margin.
    s.step(30);
    EXPECT_LT(o.transform().position().y, carriedAt - 0.5f) << "it falls";
    EXPECT_EQ(s.log.texts(dusk::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(s.log.texts(dusk::LogLevel::Warning), std::vector<std::string>{});
}

TEST(DragRigidbody, ZoomStaysWithinTheLimits) {
    struct Case {
        float scroll;
        float limit;
    };
    for (const Case& c : {Case{0.1f, 3.0f}, Case{-0.1f, 1.5f}}) {
        DragScene s;
        s.box("Box", 2.5f);
        s.takeUp();
        s.axis("Mouse ScrollWheel", c.scroll);
        // One frame's step (0.1 x 3) past a limit at most, clamped back the next frame.
        for (int i = 0; i < 30; ++i) {
            s.step();
            EXPECT_LE(s.drag->distance, 3.3f + 1e-4f) << c.scroll << " frame " << i;
            EXPECT_GE(s.drag->distance, 1.2f - 1e-4f) << c.scroll << " frame " << i;
        }
        // Each frame clamps first and then adds the scroll. From 1.75 m, steps of 0.3 reach 3.25;
        // the next frame clamps to 3.0 and adds 0.3, and it stays at 3.3 while the wheel turns.
        // Without scroll only the clamp is left, which gives 3.0.
        EXPECT_NEAR(s.drag->distance, c.limit + c.scroll * 3.0f, 1e-4f) << c.scroll;
        s.axis("Mouse ScrollWheel", 0.0f);
        s.step();
        EXPECT_NEAR(s.drag->distance, c.limit, 1e-4f) << c.scroll;
        EXPECT_TRUE(s.drag->isObjectHeld);
    }
}

TEST(DragRigidbody, DroppedWhenFartherThanFourMetres) {
    // One distance on each side of the 4 m limit: the box is kept at 3.8 m and dropped at 4.5 m.
    for (float away : {3.8f, 4.5f}) {
        DragScene s;
        auto& o = s.box("Box", 2.0f);
        s.takeUp();
        s.step(30);
        // Caught behind something while the player walked on.
        o.transform().setPosition(s.eye() + s.ahead() * away);
        // Stops the body so that it is still about where it was put when the distance is checked.
        DragScene::body(o).setVelocity(glm::vec3(0.0f));
        s.step();
        EXPECT_EQ(s.drag->isObjectHeld, away <= 4.0f) << away;
        EXPECT_EQ(DragScene::body(o).useGravity, away > 4.0f) << away;
    }
}

TEST(DragRigidbody, ThrowPushesAlongTheViewAndTheLeanReturnsAFrameLater) {
    // The second heading shows that the throw follows the view and not a fixed world axis.
    for (float yaw : {0.0f, 90.0f}) {
        DragScene s(yaw);
        auto& o = s.box("Box", 2.5f);
        s.takeUp();
        s.step(50);  // settled at the carry point
        s.press(KeyCode::T);
        EXPECT_FALSE(s.drag->isObjectHeld) << yaw;
        EXPECT_TRUE(DragScene::body(o).useGravity);
        EXPECT_FALSE(s.lean->enabled()) << "not yet";
        EXPECT_EQ(s.logged("Throw"), 0);
        s.step();
        EXPECT_TRUE(s.lean->enabled()) << yaw;
        EXPECT_EQ(s.logged("Throw"), 1);
        // 500 along the view on a 1 kg body over one 0.02 s step: 10 m/s, plus a step of gravity.
        const glm::vec3 v = DragScene::body(o).velocity();
        EXPECT_NEAR(glm::dot(v, s.ahead()), 10.0f, 0.3f) << yaw;
        EXPECT_NEAR(v.y, -9.81f * 0.02f, 0.1f) << yaw;
        // One more frame must not log again: the delayed part of a throw runs once.
        s.step();
        EXPECT_EQ(s.logged("Throw"), 1);
    }
}

TEST(DragRigidbody, AnotherTakeUpIsRefusedForHalfASecond) {
    DragScene s;
    auto& o = s.box("Box", 2.0f);
    s.takeUp();
    ASSERT_TRUE(s.drag->isObjectHeld);
    s.step(4);
    s.press(KeyCode::G);
    EXPECT_TRUE(s.drag->isObjectHeld) << "the grab key is refused right after a take-up";
    // Called directly because the grab key is still locked; the lock has to outlast the drop.
    s.drag->DropObject();  // knocked out of the hands
    s.step(3);
    // The box is in view again, so the refusal below comes from the lock and not from a missing
    // target.
    ASSERT_EQ(s.drag->objectRaycast.get(), &o);
    s.press(KeyCode::G);
    EXPECT_FALSE(s.drag->GrabObject);
    EXPECT_FALSE(s.drag->isObjectHeld);
    // The plain steps alone, 4 + 3 + 20 frames, make 0.54 s since the take-up, just past the half
    // second.
    s.step(20);  // half a second after the take-up
    s.press(KeyCode::G);
    EXPECT_TRUE(s.drag->isObjectHeld);
}

TEST(DragRigidbody, WhileCarryingTheRayShowsNoHintAndUseDoesNothing) {
    DragScene s;
    auto& o = s.box("Box", 2.0f);
    auto* uses = o.addComponent<drag_test::UseCounter>();
    s.step(2);
    EXPECT_TRUE(s.row1->activeSelf());
    EXPECT_EQ(s.row1->getComponent<dusk::Text>()->text, "Use");
    EXPECT_EQ(s.row2->getComponent<dusk::Text>()->text, "Grab");
    s.press(KeyCode::E);
    // Gives the use a further frame to arrive before it is counted.
    s.step();
    EXPECT_EQ(uses->uses, 1) << "used before it is carried";

    s.press(KeyCode::G);
    ASSERT_TRUE(s.drag->isObjectHeld);
    s.step(2);
    EXPECT_EQ(s.ray->RaycastObject.get(), &o) << "the ray still sees it";
    EXPECT_FALSE(s.row1->activeSelf());
    EXPECT_FALSE(s.row2->activeSelf());
    s.press(KeyCode::E);
    s.step(10);
    EXPECT_EQ(uses->uses, 1);
    EXPECT_FALSE(s.row1->activeSelf());
}

TEST(DragRigidbody, LookingAtEmptySkySkipsTurningAndZooming) {
    // The range is shortened only after the take-up, so the hold itself is the same in both rounds
    // and just the ray's hit differs.
    for (float range : {3.0f, 1.0f}) {
        DragScene s;
        auto& o = s.box("Box", 2.5f);
        o.addComponent<DragDistance>()->dragDistance = 2.0f;
        s.takeUp();
        s.step(40);
        s.drag->PickupRange = range;  // 1 m falls short of the box carried at 2 m
        const glm::quat before = o.transform().rotation();
        s.hold(KeyCode::Mouse0);
        s.axis("Mouse X", 1.0f);
        s.axis("Mouse ScrollWheel", 0.1f);
        s.step();
        const bool aimed = range > 2.0f;
        // The angle between the two orientations, whatever axis the box was turned about.
        const float turned = glm::degrees(glm::angle(glm::inverse(before) * o.transform().rotation()));
        EXPECT_NEAR(turned, aimed ? 10.0f : 0.0f, 0.01f) << range;
        // One frame of scroll adds 0.1 x 3, so 2.0 becomes 2.3 when the ray hits the box.
        EXPECT_NEAR(s.drag->distance, aimed ? 2.3f : 2.0f, 1e-4f) << range;
        EXPECT_EQ(s.mouseLook->enabled(), !aimed) << "the look is held only while turning";
        EXPECT_TRUE(s.drag->isObjectHeld);
    }
}

TEST(DragRigidbody, TheLookIsGivenBackOnceWhenTurningStops) {
    DragScene s;
    s.box("Box", 2.0f);
    s.takeUp();
    s.step(10);
    s.mouseLook->setEnabled(false);  // a menu holds the look
    s.step(5);
    EXPECT_FALSE(s.mouseLook->enabled()) << "carrying without turning leaves another holder's lock alone";
    s.mouseLook->setEnabled(true);

    s.hold(KeyCode::Mouse0);
    s.step(3);
    EXPECT_FALSE(s.mouseLook->enabled());
    s.release(KeyCode::Mouse0);
    s.step();
    EXPECT_TRUE(s.mouseLook->enabled());

    // Dropped while turning: the look comes back with the drop.
    s.hold(KeyCode::Mouse0);
    s.waitOutAntiSpam();
    EXPECT_FALSE(s.mouseLook->enabled());
    s.press(KeyCode::G);
    EXPECT_FALSE(s.drag->isObjectHeld);
    EXPECT_TRUE(s.mouseLook->enabled());
    // Mouse0 is still down, but with nothing carried it must not take the look again.
    s.step(3);
    EXPECT_TRUE(s.mouseLook->enabled());
}

TEST(DragRigidbody, PausedNothingHappens) {
    DragScene s;
    s.box("Box", 2.0f);
    // Lets the ray find the box before the pause, so that the pause alone is what stops the
    // take-up.
    s.step(2);
    s.manager->isPaused = true;
    s.press(KeyCode::G);
    s.step(3);
    EXPECT_FALSE(s.drag->GrabObject);
    EXPECT_FALSE(s.drag->isObjectHeld);
}

// The carried object destroyed, or the carrying switched off: nothing stays half-carried.
TEST(DragRigidbody, LettingGoWhenTheObjectOrTheCarrierGoes) {
    for (bool objectGoes : {true, false}) {
        DragScene s;
        auto& o = s.box("Box", 2.5f);
        s.takeUp();
        ASSERT_TRUE(s.drag->isObjectHeld);
        if (objectGoes) s.engine.destroy(o);
        else s.drag->setEnabled(false);
        s.step(2);
        EXPECT_FALSE(s.drag->isObjectHeld) << objectGoes;
        // Destroying the object leaves the pause after the take-up running, while switching the
        // component off clears it.
        EXPECT_EQ(s.drag->antiSpam, objectGoes) << "a switched-off carrier keeps no lock";
        EXPECT_TRUE(s.lean->enabled());
        EXPECT_TRUE(s.crosshair->enabled());
        EXPECT_TRUE(s.scripts->SetScriptEnabledGlobal);
        EXPECT_FALSE(s.ray->isHeld);
        // The body can be read only in the round where the box still exists; in the other, o
        // refers to a destroyed object.
        if (!objectGoes) {
            EXPECT_TRUE(DragScene::body(o).useGravity);
        }
    }
}

}  // namespace
