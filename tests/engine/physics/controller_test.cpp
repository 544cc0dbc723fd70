/*
 * Moves a character capsule against floors, walls, ceilings, slopes and steps, and checks the
 * flags, positions, velocity and hit reports that come back. The walk helper alternates engine
 * steps with controller moves and returns the flags of the last move, so a test sees the state at
 * the end of a walk. HitLog is added to the controller's own object when a test needs to know
 * which surface or body was touched.
 */
#include "physics_fixture.h"

using namespace dusk;
using namespace dusk::testing;

namespace {

// Hits are kept in order of arrival, so a search can pick out the last one that concerns a given
// object.
struct HitLog : Component {
    DUSK_COMPONENT(HitLog)
public:
    std::vector<ControllerColliderHit> hits;
    void onControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
};
void HitLog::reflect(Reflector<HitLog>&) {}

struct ControllerTest : PhysicsTest {
    // Walks forward (+z) at 4 m/s with a constant downward push, as the player does.
    CollisionFlags walk(CharacterController& cc, float seconds, glm::vec3 dir = {0, 0, 1}) {
        CollisionFlags f = CollisionFlags::None;
        // Adding 0.5 rounds to the nearest frame; a quotient that lands just under a whole number
        // would otherwise lose a frame in the cast.
        int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // Stepping first means that objects created or moved just before the walk have been
            // through a step when the capsule makes its first move.
            engine.step(0.02);
            // A frame asks for 0.08 m along dir and 0.06 m down. With a zero dir only the downward
            // part is left, which keeps a standing capsule in touch with the floor.
            f = cc.move((dir * 4.0f + glm::vec3(0, -3.0f, 0)) * 0.02f);
        }
        return f;
    }
};

TEST_F(ControllerTest, StandsOnTheFloorAndReportsBelow) {
    ground();
    CharacterController& cc = capsule({0, 0.5f, 0});
    // The 25 frames ask for 1.5 m of descent, more than the 0.5 m gap under the feet.
    auto f = walk(cc, 0.5f, {0, 0, 0});
    EXPECT_TRUE(has(f, CollisionFlags::Below));
    EXPECT_FALSE(has(f, CollisionFlags::Sides));
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, 1.0f, cc.skinWidth + 0.01f);
}

TEST_F(ControllerTest, FlagsTellFloorWallAndCeilingApart) {
    ground();
    box("Wall", {0, 1, 3}, {6, 2, 1});
    box("Ceiling", {0, 2.6f, -3}, {3, 0.2f, 3});
    CharacterController& cc = capsule({0, 0, 0});
    walk(cc, 0.2f, {0, 0, 0});

    // A free second would cover 4 m. The wall's near face is at z = 2.5, so a capsule of radius
    // 0.5 must stop with its centre near 2.0.
    auto f = walk(cc, 1.0f);  // into the wall
    EXPECT_TRUE(has(f, CollisionFlags::Sides));
    EXPECT_TRUE(has(f, CollisionFlags::Below));
    EXPECT_NEAR(cc.transform().position().z, 2.5f - 0.5f, cc.skinWidth + 0.02f);

    cc.transform().setPosition({0, 1.0f, -3});  // under the low ceiling (underside at 2.5)
    engine.step(0.02);
    // The top of the capsule starts at y = 2, so about half of this 1 m rise is possible. The
    // exact comparison also requires that Below is no longer set.
    f = cc.move({0, 1.0f, 0});
    EXPECT_EQ(f, CollisionFlags::Above);
    EXPECT_NEAR(cc.transform().position().y + 1.0f, 2.5f, cc.skinWidth + 0.01f);
    // Sliding slightly sideways while pressed to the ceiling must not be taken for touching a
    // wall.
    f = cc.move({0, 0.05f, 0.01f});
    EXPECT_TRUE(has(f, CollisionFlags::Above));
    EXPECT_FALSE(has(f, CollisionFlags::Sides));
}

TEST_F(ControllerTest, WalksUpAGentleSlope) {
    ground();
    ramp(30.0f);
    CharacterController& cc = capsule({0, 0, -2});
    walk(cc, 2.5f);
    const glm::vec3 p = cc.transform().position();
    // 10 m of walking from z -2: well onto the ramp, at its height.
    ASSERT_GT(p.z, 3.0f);
    // On a slope the round bottom touches uphill of the centre, which holds the feet about 0.5 *
    // (1 / cos 30° - 1) = 0.08 m above the surface line; the tolerance takes this in.
    EXPECT_NEAR(p.y - 1.0f, std::tan(glm::radians(30.0f)) * p.z, 0.25f);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(ControllerTest, IsStoppedByASteepSlopeAndReportsItsNormal) {
    ground();
    GameObject& r = ramp(60.0f);
    CharacterController& cc = capsule({0, 0, -2});
    auto* log = cc.gameObject().addComponent<HitLog>();
    walk(cc, 2.5f);
    const glm::vec3 p = cc.transform().position();
    EXPECT_LT(p.z, 0.3f);
    EXPECT_LT(p.y, 1.4f);
    const ControllerColliderHit* slope = nullptr;
    for (auto& h : log->hits)
        if (h.gameObject == &r) slope = &h;
    ASSERT_NE(slope, nullptr);
    // This is the normal of the ramp's top face, about (0, 0.5, -0.87), pointing up and back
    // toward the walker.
    glm::vec3 expected(0, std::cos(glm::radians(60.0f)), -std::sin(glm::radians(60.0f)));
    EXPECT_GT(glm::dot(slope->normal, expected), 0.99f);
    EXPECT_EQ(slope->collider, r.getComponent<Collider>());
    // The direction is the requested move scaled to length one: (0, -0.06, 0.08) has length 0.1,
    // which gives z = 0.8.
    EXPECT_NEAR(slope->moveDirection.z, 0.8f, 0.01f);
}

TEST_F(ControllerTest, StepsOverALowStepButNotAHighOne) {
    struct Case {
        float step;
        bool over;
    };
    for (Case k : {Case{0.2f, true}, Case{0.45f, false}}) {
        GameObject& g = ground();
        // The box is 10 deep and centred on z = 6, so its front face stands at z = 1 and its top
        // lies at the step's height. A 6 m walk reaches it in either case.
        GameObject& s = box("Step", {0, k.step * 0.5f, 6}, {6, k.step, 10});
        CharacterController& cc = capsule({0, 0, 0});
        walk(cc, 1.5f);
        const glm::vec3 p = cc.transform().position();
        if (k.over) {
            EXPECT_GT(p.z, 1.5f) << k.step;
            EXPECT_NEAR(p.y - 1.0f, k.step, cc.skinWidth + 0.02f) << k.step;
        } else {
            EXPECT_LT(p.z, 1.0f) << k.step;
            EXPECT_LT(p.y - 1.0f, 0.1f) << k.step;
        }
        engine.destroy(g);
        engine.destroy(s);
        engine.destroy(cc.gameObject());
        engine.step(0.02);
    }
}

TEST_F(ControllerTest, PushesNothingButReportsBodiesItTouches) {
    ground();
    GameObject& c = crate("Crate", {0, 0.5f, 2});
    CharacterController& cc = capsule({0, 0, 0});
    auto* log = cc.gameObject().addComponent<HitLog>();
    walk(cc, 1.0f);
    bool sawCrate = false;
    for (auto& h : log->hits)
        if (h.rigidbody == c.getComponent<Rigidbody>()) sawCrate = true;
    EXPECT_TRUE(sawCrate);
    // The crate's near face is at z = 1.5, and a free walk would have ended at z = 4.
    EXPECT_LT(cc.transform().position().z, 1.5f);
}

TEST_F(ControllerTest, ACapsuleStartingInsideAWallIsPushedOut) {
    ground();
    box("Wall", {0, 1, 0.8f}, {4, 2, 1});  // near face at z 0.3, inside the capsule's radius
    CharacterController& cc = capsule({0, 0, 0});
    walk(cc, 0.2f, {0, 0, 0});
    // The walk has no sideways part, so the way out comes from resolving the overlap alone: the
    // centre must go back to 0.3 - 0.5 = -0.2, straight along z.
    EXPECT_LT(cc.transform().position().z, 0.3f - 0.5f + 0.01f);
    EXPECT_NEAR(cc.transform().position().x, 0.0f, 0.01f);
}

// A door swinging or a crate shoved into the player at an outer wall: the capsule is
// pushed out of the overlap, but never through the wall into the void behind it.
TEST_F(ControllerTest, AShovedCapsuleIsNotPushedThroughAThinWall) {
    box("Floor", {0, -0.5f, -2}, {10, 1, 5.4f});  // ends under the wall
    box("OuterWall", {0, 1, 0.7f}, {10, 2, 0.2f});
    GameObject& pusher = box("Door", {0, 1, -1.5f}, {2, 2, 1});
    pusher.addComponent<Rigidbody>()->isKinematic = true;
    CharacterController& cc = capsule({0, 0, 0});
    for (int i = 0; i < 40; ++i) {
        // The door advances 0.05 m per step and stops at z = 0.2, where its front face, at 0.7, is
        // already past the wall's inner face at 0.6. No room is left for the capsule, so the two
        // overlaps cannot both be resolved.
        pusher.transform().setPosition({0, 1, std::min(-1.5f + 0.05f * static_cast<float>(i), 0.2f)});
        engine.step(0.02);
        cc.move({0, -3.0f * 0.02f, 0});
    }
    EXPECT_LT(cc.transform().position().z, 0.6f - 0.5f + 0.01f);
    // Standing on the floor puts the centre at about y = 1. The floor ends at z = 0.7, so a
    // capsule forced through the wall would drop below this limit.
    EXPECT_GT(cc.transform().position().y, 0.9f) << "it fell out of the house";
}

TEST_F(ControllerTest, VelocityIsTheLastMovePerSecond) {
    ground();
    CharacterController& cc = capsule({0, 0, 0});
    walk(cc, 0.2f, {1, 0, 0});
    EXPECT_NEAR(cc.velocity().x, 4.0f, 0.01f);
    // The moves ask for -3 m/s downward but the floor blocks them, so velocity must report the
    // distance really covered.
    EXPECT_NEAR(cc.velocity().y, 0.0f, 0.05f);
}

}  // namespace
