/*
 * Hands the physics world shapes, positions and call arguments it cannot use, and checks that they
 * are refused while everything else keeps simulating. Scenes come from the shared PhysicsTest
 * fixture, whose captured log is searched for an error that names both the object and the reason.
 * The last test shows that a refusal is not final, since a box given a usable size is found by
 * rays again.
 */
#include "physics_fixture.h"

#include <cmath>
#include <functional>

using namespace dusk;
using namespace dusk::testing;

namespace {

using BadInputTest = PhysicsTest;

// Both fragments must occur in the same error text, so the right reason logged against another
// object does not count.
bool anyError(const LogCapture& log, const std::string& a, const std::string& b) {
    for (auto& t : log.texts(LogLevel::Error))
        if (t.find(a) != std::string::npos && t.find(b) != std::string::npos) return true;
    return false;
}

TEST_F(BadInputTest, BadShapesAndPositionsAreRefusedNamingTheObject) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::function<void(GameObject&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"NanBox", [&](GameObject& o) { o.transform().setPosition({nan, 0, 0}); o.addComponent<BoxCollider>(); },
         "not a number"},
        {"FlatBox", [](GameObject& o) { o.addComponent<BoxCollider>()->size = {1, 0, 1}; }, "size must be above zero"},
        {"NegativeBall", [](GameObject& o) { o.addComponent<SphereCollider>()->radius = -1; }, "radius must be above zero"},
        {"ThinCapsule", [](GameObject& o) { o.addComponent<CapsuleCollider>()->radius = 0; }, "radius must be above zero"},
        {"BadMesh",
         [](GameObject& o) {
             auto* m = o.addComponent<MeshCollider>();
             m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
             // Three vertices allow the indices 0 to 2, so 7 points past the end and the message
             // has to quote it.
             m->triangles = {0, 1, 7};
         },
         "refers to vertex 7"},
        {"LooseHinge", [](GameObject& o) { o.addComponent<HingeJoint>(); }, "a hinge needs a Rigidbody"},
        {"Weightless",
         [](GameObject& o) {
             o.addComponent<BoxCollider>();
             o.addComponent<Rigidbody>()->mass = 0;
         },
         "mass must be a number above zero"},
        {"InfiniteBody",
         [](GameObject& o) {
             o.transform().setPosition({0, INFINITY, 0});
             o.addComponent<BoxCollider>();
             o.addComponent<Rigidbody>();
         },
         "not a number"},
    };
    GameObject& house = engine.createObject("House");
    float x = 0;
    for (auto& c : cases) {
        GameObject& o = engine.createObject(c.name, &house);
        // Cases stand 3 m apart, from x = 3 to x = 24. This has to run before make, because NanBox
        // and InfiniteBody overwrite the position there.
        o.transform().setPosition({x += 3.0f, 0, 0});
        c.make(o);
    }
    ground(-5);
    // Fine falls 4.5 m in about a second, which leaves the other second of the run for settling.
    // Its centre then rests half an edge above the plane: -5 + 0.5 = -4.5.
    GameObject& fine = crate("Fine", {0, 0, 0});
    run(2.0);
    for (auto& c : cases) {
        EXPECT_TRUE(anyError(log, std::string("'House/") + c.name + "'", c.message)) << c.name;
        // The run is 100 steps of 0.02 s, so a complaint repeated on each step would bring this
        // count to about 100.
        size_t n = 0;
        for (auto& t : log.texts(LogLevel::Error))
            if (t.find(std::string("'House/") + c.name + "'") != std::string::npos) ++n;
        EXPECT_EQ(n, 1u) << c.name << ": logged once, not every step";
    }
    // The rest of the world carries on, with numbers everywhere.
    EXPECT_NEAR(fine.transform().position().y, -4.5f, 0.05f);
    for (auto* rb : engine.findObjectsOfType<Rigidbody>()) EXPECT_TRUE(std::isfinite(rb->velocity().y));
    auto hit = physics.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(std::isfinite(hit->distance));
}

TEST_F(BadInputTest, NotANumberInCallsIsRefused) {
    const float nan = std::nanf("");
    ground();
    GameObject& c = crate("Crate", {0, 0.5f, 0});
    auto* rb = c.getComponent<Rigidbody>();
    CharacterController& cc = capsule({3, 0, 0});
    engine.step(0.02);
    const glm::vec3 before = cc.transform().position();

    EXPECT_EQ(cc.move({nan, 0, 0}), CollisionFlags::None);
    // NaN compares unequal even to itself, so this exact comparison also fails if the bad value
    // reached the position.
    EXPECT_EQ(cc.transform().position(), before);
    rb->setVelocity({0, nan, 0});
    rb->addForce({nan, 0, 0});
    rb->addTorque({0, 0, INFINITY});
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, nan, 0}));
    EXPECT_TRUE(physics.overlapSphere({nan, 0, 0}, 1).empty());
    // Had a bad velocity, force or torque been stored, these 25 steps would carry it into the
    // crate's position.
    run(0.5);
    EXPECT_TRUE(std::isfinite(c.transform().position().y));
    EXPECT_NEAR(c.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(anyError(log, "'Player'", "capsule move that is not a number was refused"));
    EXPECT_TRUE(anyError(log, "'Crate'", "velocity is not a number; refused"));
    EXPECT_TRUE(anyError(log, "ray", "not a number was refused"));
}

TEST_F(BadInputTest, AFixedShapeComesBack) {
    GameObject& o = box("Crate", {0, 0, 3});
    o.getComponent<BoxCollider>()->size = {0, 0, 0};
    engine.step(0.02);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    // The same component is edited in place, without being removed and added again. One step later
    // the ray meets the near face at z = 2.5.
    o.getComponent<BoxCollider>()->size = {1, 1, 1};
    engine.step(0.02);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
