#include "physics_fixture.h"

#include <glm/gtx/quaternion.hpp>

#include <cmath>

using namespace dusk;
using namespace dusk::testing;

namespace {

using HingeTest = PhysicsTest;

// A door 1 m wide hanging on a vertical hinge at its left edge.
HingeJoint& door(PhysicsTest& t, float targetVelocity, float min, float max) {
    GameObject& d = t.engine.createObject("Door");
    d.transform().setPosition({0, 0, 0});
    auto* col = d.addComponent<BoxCollider>();
    col->size = {1, 2, 0.1f};
    col->center = {0.5f, 1, 0};
    d.addComponent<Rigidbody>()->mass = 20;
    auto* hinge = d.addComponent<HingeJoint>();
    hinge->axis = {0, 1, 0};
    hinge->useLimits = true;
    hinge->limits = {min, max};
    hinge->useMotor = true;
    hinge->motor = {targetVelocity, 500, false};
    return *hinge;
}

TEST_F(HingeTest, MotorSwingsTheDoorToItsLimitAndTheAngleFollows) {
    for (float sign : {1.0f, -1.0f}) {
        HingeJoint& h = door(*this, sign * 90.0f, sign > 0 ? 0.0f : -80.0f, sign > 0 ? 80.0f : 0.0f);
        float last = 0;
        bool monotonic = true;
        for (int i = 0; i < 100; ++i) {
            engine.step(0.02);
            float a = h.angle() * sign;
            if (a < last - 0.5f) monotonic = false;
            last = a;
            // The reported angle is the door's turn about its hinge.
            EXPECT_NEAR(std::abs(h.angle()), glm::degrees(glm::angle(h.transform().rotation())), 0.5f);
        }
        EXPECT_TRUE(monotonic) << sign;
        EXPECT_NEAR(h.angle(), sign * 80.0f, 2.0f) << sign;
        EXPECT_NEAR(h.transform().position().y, 0.0f, 0.01f);  // still on its hinge
        // Positive turns follow the right hand about the axis.
        glm::vec3 edge = h.transform().transformDirection({1, 0, 0});
        EXPECT_NEAR(edge.z, -sign * std::sin(glm::radians(80.0f)), 0.05f) << sign;
        engine.destroy(h.gameObject());
        engine.step(0.02);
    }
}

// A door hung turned about its hinge starts at angle 0 and stays inside tight limits.
TEST_F(HingeTest, TheJointsOwnPoseIsAngleZeroAtAnyYaw) {
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        HingeJoint& h = door(*this, 0.0f, -5.0f, 5.0f);
        h.useMotor = false;
        h.transform().setEulerAngles({0, yaw, 0});
        engine.step(0.02);
        EXPECT_NEAR(h.angle(), 0.0f, 0.5f) << yaw;
        run(0.5);
        EXPECT_NEAR(h.angle(), 0.0f, 0.5f) << yaw;
        const float now = h.transform().eulerAngles().y;
        EXPECT_NEAR(std::remainder(now - yaw, 360.0f), 0.0f, 0.5f) << yaw;
        engine.destroy(h.gameObject());
        engine.step(0.02);
    }
}

TEST_F(HingeTest, WithoutMotorOrLimitsTheDoorCoastsAndFreezingStopsIt) {
    HingeJoint& h = door(*this, 90.0f, 0, 0);
    h.useLimits = false;
    run(0.5);
    EXPECT_GT(h.angle(), 20.0f);
    h.useMotor = false;
    h.getComponent<Rigidbody>()->freezeRotation = true;
    engine.step(0.02);
    float held = h.angle();
    run(0.5);
    EXPECT_NEAR(h.angle(), held, 0.5f);
}

// A motor that has carried its door to the limit it drives toward has nothing left to do: the
// door sleeps there, as resting crates do. A new target wakes it at once and it swings to the
// other limit, to sleep again. A motor with no limit to reach keeps its door turning, awake.
TEST_F(HingeTest, ADoorHeldAtItsLimitSleepsAndANewTargetWakesIt) {
    HingeJoint& h = door(*this, 90.0f, -80.0f, 80.0f);
    auto* rb = h.getComponent<Rigidbody>();
    run(4.0);  // the swing, then the two seconds at rest any body needs before it sleeps
    EXPECT_NEAR(h.angle(), 80.0f, 2.0f);
    EXPECT_TRUE(rb->isSleeping());
    h.motor.targetVelocity = -90.0f;
    engine.step(0.02);
    EXPECT_FALSE(rb->isSleeping());
    run(5.0);
    EXPECT_NEAR(h.angle(), -80.0f, 2.0f);
    EXPECT_TRUE(rb->isSleeping());
    // Without limits the motor never arrives anywhere: the door keeps turning, awake.
    h.useLimits = false;
    h.motor.targetVelocity = 30.0f;
    run(3.0);
    EXPECT_FALSE(rb->isSleeping());
}

TEST_F(HingeTest, HingeToAnotherBody) {
    GameObject& frame = crate("Frame", {0, 5, 0});
    frame.getComponent<Rigidbody>()->isKinematic = true;
    HingeJoint& h = door(*this, 90.0f, 0, 45.0f);
    h.transform().setPosition({0.5f, 4, 0});
    h.connectedBody = frame.getComponent<Rigidbody>();
    run(2.0);
    EXPECT_NEAR(h.angle(), 45.0f, 2.0f);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

}  // namespace

// A door in a doorway whose hinge-side corner rides on the wall beside it (a tight frame, or
// a door hung a little into the wall, or wholly inside one), its motor pressing toward one
// limit and then the other: contacts with the wall must never carry it off its hinge or past
// either limit. A door free to swing reaches each limit; a jammed one stays jammed.
TEST_F(HingeTest, LimitsAndHingeHoldAgainstTheWallBesideTheDoor) {
    struct Case {
        const char* name;
        float overlap;  // how far the door reaches into the wall beside its hinge
        float force;
        bool swings;
    };
    for (const Case& c : {Case{"touching", 0.0f, 500.0f, true}, Case{"a centimetre in", 0.01f, 500.0f, true},
                          Case{"five centimetres in, hard", 0.05f, 2000.0f, true},
                          Case{"two centimetres in, light motor", 0.02f, 40.0f, false},
                          Case{"inside the wall", 1.5f, 40.0f, false}, Case{"inside the wall, hard", 1.5f, 500.0f, false}}) {
        // The wall beside the hinge; without overlap it ends where the doorway begins, at x = 0.
        GameObject& wall = box("Wall", {-1.0f + c.overlap, 1.0f, 0.0f}, {2.0f, 2.0f, 0.2f});
        GameObject& d = engine.createObject("Door");
        d.transform().setPosition({0, 0.01f, 0});
        auto* col = d.addComponent<BoxCollider>();
        col->size = {1, 1.98f, 0.06f};
        col->center = {0.5f, 1, 0};
        auto* rb = d.addComponent<Rigidbody>();
        rb->mass = 10;
        rb->angularDrag = 1;
        auto* h = d.addComponent<HingeJoint>();
        h->axis = {0, 1, 0};
        h->useLimits = true;
        h->limits = {-90.0f, 0.0f};
        h->useMotor = true;
        float past = 0.0f, drift = 0.0f;
        for (float target : {-200.0f, 200.0f, -200.0f}) {
            h->motor = {target, c.force, false};
            for (int i = 0; i < 150; ++i) {
                engine.step(0.02);
                past = std::max({past, h->angle() - h->limits.max, h->limits.min - h->angle()});
                drift = std::max(drift, glm::length(d.transform().position() - glm::vec3(0, 0.01f, 0)));
            }
            if (c.swings) {
                EXPECT_NEAR(h->angle(), target > 0 ? 0.0f : -90.0f, 3.0f) << c.name << " toward " << target;
            }
            else EXPECT_NEAR(h->angle(), 0.0f, 15.0f) << c.name << " toward " << target;
        }
        EXPECT_LT(past, 3.0f) << c.name;
        EXPECT_LT(drift, 0.02f) << c.name;
        engine.destroy(d);
        engine.destroy(wall);
        engine.step(0.02);
    }
}
