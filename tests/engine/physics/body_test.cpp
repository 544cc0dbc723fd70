/*
 * Checks how rigid bodies fall, collide, sleep, follow their transforms and change shape, by
 * building small scenes with the shared fixture, stepping them at 0.02 s and comparing the outcome
 * with worked-out numbers. ContactLog sits on an object and records the contact events delivered
 * to it. Two further tests cover the reflected fields of the physics components, and colliders or
 * bodies that are switched off while in use.
 */
#include "physics_fixture.h"

#include "engine/physics/collision_exit.h"

using namespace dusk;
using namespace dusk::testing;

namespace {

// Exits arrive through a separate receiver interface, so it is inherited beside Component. Enter
// events are kept whole because tests read their velocity and normals. For exits only the other
// object's pointer is kept, so it must not be followed once that object is destroyed.
struct ContactLog : Component, CollisionExitReceiver {
    DUSK_COMPONENT(ContactLog)
public:
    std::vector<Collision> hits;
    std::vector<GameObject*> left;
    void onCollisionEnter(const Collision& c) override { hits.push_back(c); }
    void onCollisionExit(const Collision& c) override { left.push_back(c.gameObject); }
};
void ContactLog::reflect(Reflector<ContactLog>&) {}

using BodyTest = PhysicsTest;

TEST_F(BodyTest, BoxDroppedOnPlaneComesToRestOnIt) {
    ground();
    GameObject& c = crate("Crate", {0, 3, 0});
    // The 2.5 m fall takes about 0.7 s; the remaining time lets the crate settle until its speed
    // is below the limit checked here.
    run(4.0);
    EXPECT_NEAR(c.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(c.transform().position().x, 0.0f, 0.1f);
    EXPECT_LT(glm::length(c.getComponent<Rigidbody>()->velocity()), 0.05f);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(BodyTest, ContactEnterFiresOnceWithTheImpactVelocity) {
    GameObject& g = ground();
    auto* floorLog = g.addComponent<ContactLog>();
    GameObject& c = crate("Crate", {0, 5.5f, 0});  // falls 5 m: about 9.9 m/s at impact
    auto* crateLog = c.addComponent<ContactLog>();
    run(3.0);
    // Nearly two of the three seconds are spent lying on the floor, so a count of one shows that a
    // lasting contact does not fire again on each step.
    ASSERT_EQ(crateLog->hits.size(), 1u);
    ASSERT_EQ(floorLog->hits.size(), 1u);
    EXPECT_EQ(crateLog->hits[0].gameObject, &g);
    EXPECT_EQ(floorLog->hits[0].rigidbody, c.getComponent<Rigidbody>());
    // Each side receives its own velocity minus the other's: -9.9 - 0 = -9.9 for the crate and 0 -
    // (-9.9) = 9.9 for the floor.
    EXPECT_NEAR(crateLog->hits[0].relativeVelocity.y, -9.9f, 0.6f);
    EXPECT_NEAR(floorLog->hits[0].relativeVelocity.y, 9.9f, 0.6f);
    ASSERT_FALSE(crateLog->hits[0].contacts.empty());
    EXPECT_GT(crateLog->hits[0].contacts[0].normal.y, 0.9f);
    EXPECT_TRUE(crateLog->left.empty());

    // At 8 m/s upward the crate is still about 2.8 m off the floor after half a second, so it has
    // left but not landed again.
    c.getComponent<Rigidbody>()->addForce({0, 8, 0}, ForceMode::VelocityChange);  // hop off
    run(0.5);
    ASSERT_EQ(crateLog->left.size(), 1u);
    EXPECT_EQ(crateLog->left[0], &g);
    ASSERT_EQ(floorLog->left.size(), 1u);
    EXPECT_EQ(floorLog->left[0], &c);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        glm::vec3 expected;  // after one step of 0.02 s with a push of (10, 0, 0)
    };
    // With mass 4 and a 0.02 s step, a push of 10 gives 10 as it stands, 10 / 4 = 2.5 as an
    // impulse, 10 / 4 * 0.02 = 0.05 as a force, and 10 * 0.02 = 0.2 as an acceleration.
    const Case cases[] = {
        {ForceMode::VelocityChange, 4.0f, {10, 0, 0}},
        {ForceMode::Impulse, 4.0f, {2.5f, 0, 0}},
        {ForceMode::Force, 4.0f, {0.05f, 0, 0}},
        {ForceMode::Acceleration, 4.0f, {0.2f, 0, 0}},
    };
    int i = 0;
    for (auto& k : cases) {
        // Earlier bodies keep drifting while later cases run. The fastest covers 0.2 m in each of
        // 7 steps, 1.4 m in all, so the 5 m spacing keeps them from touching.
        GameObject& o = crate("Body" + std::to_string(i), {i * 5.0f, 10, 0}, k.mass);
        auto* rb = o.getComponent<Rigidbody>();
        rb->useGravity = false;
        engine.step(0.02);
        rb->addForce({10, 0, 0}, k.mode);
        engine.step(0.02);
        EXPECT_NEAR(rb->velocity().x, k.expected.x, 1e-3f) << "case " << i;
        ++i;
    }
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    GameObject& c = crate("Lift", {0, 2, 0});
    auto* rb = c.getComponent<Rigidbody>();
    rb->isKinematic = true;
    run(0.5);
    EXPECT_FLOAT_EQ(c.transform().position().y, 2.0f);
    rb->movePosition({0, 3, 0});
    engine.step(0.02);
    EXPECT_FLOAT_EQ(c.transform().position().y, 3.0f);
    // The ray checks that the collider moved along with the transform: the top face is at 3 + 0.5
    // = 3.5.
    auto hit = physics.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);
}

// A kinematic body carried along (as an animated bone is) and then let go falls from rest,
// whether only the kinematic flag changes or its collider stops being a trigger too.
TEST_F(BodyTest, AKinematicBodyLetGoStartsFromRest) {
    for (const bool triggerToo : {false, true}) {
        GameObject& floor = ground();
        GameObject& c = crate("Bone", {0, 1, 0});
        auto* rb = c.getComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        c.getComponent<BoxCollider>()->isTrigger = triggerToo;
        for (int i = 1; i <= 25; ++i) {  // carried at 2 m/s along +z
            c.transform().setPosition({0, 1, 0.04f * i});
            engine.step(0.02);
        }
        const float letGoAt = c.transform().position().z;
        rb->isKinematic = false;
        rb->useGravity = true;
        c.getComponent<BoxCollider>()->isTrigger = false;
        // If the carried speed of 2 m/s survived the release, the body would drift about 0.6 m
        // before even landing, well outside the 0.15 allowed below.
        run(1.0);
        EXPECT_NEAR(c.transform().position().z, letGoAt, 0.15f) << (triggerToo ? "rebuilt" : "flag only");
        EXPECT_LT(c.transform().position().y, 0.6f) << "it fell";
        // Both passes use the same spot, so the old bone and floor are removed, and a step is run,
        // before the next pass builds its own.
        engine.destroy(c);
        engine.destroy(floor);
        engine.step(0.02);
    }
}

TEST_F(BodyTest, IgnoredPairFallsThrough) {
    GameObject& g = ground();
    GameObject& c = crate("Ghost", {0, 2, 0});
    physics.ignoreCollision(*c.getComponent<Collider>(), *g.getComponent<Collider>());
    // The colliders are given in the opposite order here, because an ignored pair must hold
    // whichever one is named first.
    EXPECT_TRUE(physics.isIgnoringCollision(*g.getComponent<Collider>(), *c.getComponent<Collider>()));
    run(1.5);
    EXPECT_LT(c.transform().position().y, -2.0f);
}

TEST_F(BodyTest, FrozenRotationKeepsABodyUpright) {
    ground();
    GameObject& c = crate("Crate", {0, 0.5f, 0});
    auto* rb = c.getComponent<Rigidbody>();
    rb->freezeRotation = true;
    engine.step(0.02);
    // The push acts on the middle of the top face, half a metre above the centre, so a crate free
    // to turn would tumble.
    rb->addForceAtPosition({0, 0, 50}, c.transform().position() + glm::vec3(0, 0.5f, 0), ForceMode::Impulse);
    run(1.0);
    // For unit quaternions this product is the cosine of half the angle between them, so 0.9999
    // allows a turn of about 1.6 degrees. The absolute value is needed because q and -q are the
    // same rotation.
    EXPECT_GT(std::abs(glm::dot(c.transform().rotation(), glm::quat(1, 0, 0, 0))), 0.9999f);
    EXPECT_GT(c.transform().position().z, 1.0f);
}

TEST_F(BodyTest, BodyAtRestFallsAsleepAndWakesOnAForce) {
    ground();
    GameObject& c = crate("Crate", {0, 0.5f, 0});
    auto* rb = c.getComponent<Rigidbody>();
    run(4.0);
    EXPECT_TRUE(rb->isSleeping());
    rb->addForce({0, 500, 0});
    // The body must be awake as soon as the force is added, before a step runs. In the step, 500
    // on a mass of 1 for 0.02 s adds about 10 m/s.
    EXPECT_FALSE(rb->isSleeping());
    engine.step(0.02);
    EXPECT_GT(rb->velocity().y, 1.0f);
}

// Sleeping crates on a floor are not looked at again each step, yet their contact holds while
// they sleep and ends when the floor moves away from under them, though nothing woke them.
TEST_F(BodyTest, ASleepingCratesContactHoldsAndEndsWhenTheFloorMovesAway) {
    GameObject& floor = box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    GameObject& c = crate("Crate", {0, 0.5f, 0});
    auto* log = c.addComponent<ContactLog>();
    run(4.0);
    ASSERT_TRUE(c.getComponent<Rigidbody>()->isSleeping());
    run(1.0);
    EXPECT_EQ(log->hits.size(), 1u);
    EXPECT_TRUE(log->left.empty());
    // The floor has no Rigidbody and is moved through its transform alone. It reaches only 2 m
    // from its centre, so a 20 m shift takes it clear of the crate.
    floor.transform().setPosition({20, -0.5f, 0});
    run(0.1);
    ASSERT_EQ(log->left.size(), 1u);
    EXPECT_EQ(log->left[0], &floor);
}

}  // namespace

#include "engine/physics/register_types.h"

namespace {

TEST_F(BodyTest, ComponentsAreRegisteredWithTheirLevelFields) {
    registerPhysicsTypes();
    struct Case {
        const char* type;
        const char* field;
        Value value;
    };
    const Case cases[] = {
        {"BoxCollider", "size", ValueList{2.0, 1.0, 1.0}},
        {"SphereCollider", "radius", 0.25},
        {"CapsuleCollider", "direction", 2},
        {"PlaneCollider", "infinite", false},
        {"MeshCollider", "triangles", ValueList{0, 1, 2}},
        {"CharacterController", "slopeLimit", 30.0},
        {"Rigidbody", "isKinematic", true},
        {"HingeJoint", "limits", ValueMap{{"min", -10.0}, {"max", 80.0}}},
    };
    GameObject& o = engine.createObject("Probe");
    // The probe is made inactive before components are added, as only their fields matter here;
    // the mesh, for one, gets triangles without vertices.
    o.setActive(false);
    for (auto& c : cases) {
        const TypeInfo* t = TypeRegistry::instance().find(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        ASSERT_NE(t->findField(c.field), nullptr) << c.type << "." << c.field;
        Component* comp = o.addComponent(*t);
        // Each value is written and read back by field name, so a field that is registered but
        // tied to the wrong member or type shows up as a mismatch.
        setField(*comp, c.field, c.value);
        EXPECT_EQ(getField(*comp, c.field), c.value) << c.type << "." << c.field;
    }
    const TypeInfo* cc = TypeRegistry::instance().find("CharacterController");
    EXPECT_TRUE(cc->isA(typeOf<Collider>()));
    EXPECT_NE(cc->findField("isTrigger"), nullptr);
    EXPECT_NE(cc->findField("center"), nullptr);
}

}  // namespace

namespace {

TEST_F(BodyTest, CollidersComingAndGoingReshapeTheBody) {
    ground();
    GameObject& c = crate("Crate", {0, 3, 0});
    // The lid has no Rigidbody, so its collider joins the body of its parent. Its underside, at
    // 3.75 - 0.25 = 3.5, lies flush on the crate's top, and its centre stays 0.75 above the
    // crate's: 0.5 + 0.75 = 1.25 at rest.
    GameObject& lid = box("Lid", {0, 3.75f, 0}, {1, 0.5f, 1}, &c);
    run(3.0);
    EXPECT_NEAR(c.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(lid.transform().position().y, 1.25f, 0.05f);  // rides on the body
    auto hit = physics.raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &lid);
    EXPECT_EQ(hit->rigidbody, c.getComponent<Rigidbody>());
    lid.getComponent<Collider>()->setEnabled(false);
    // No step runs between disabling the lid and casting the ray, so queries must see the change
    // at once.
    hit = physics.raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &c);
    c.getComponent<Rigidbody>()->setEnabled(false);  // now a static box
    run(0.5);
    hit = physics.raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, nullptr);
    engine.destroy(c);
    run(0.1);
    hit = physics.raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Ground");
}

}  // namespace
