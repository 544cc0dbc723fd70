/*
 * Checks physics queries (rays, lines, overlaps and sphere sweeps) against scenes small enough to
 * work the answers out by hand. Most tests share one row of boxes along z, so ray length, layer
 * mask and the trigger option alone decide which box is found. Tests that need a floor, a ceiling
 * or a body with a Rigidbody add it to that row. The last test starts from the plain physics
 * fixture and places its own shapes far enough apart in x that each ray meets one of them.
 */
#include "physics_fixture.h"

using namespace dusk;
using namespace dusk::testing;

namespace {

constexpr int kWalls = 8, kProps = 9;

struct QueryTest : PhysicsTest {
    GameObject* near_ = nullptr;
    GameObject* far_ = nullptr;
    GameObject* volume_ = nullptr;
    void SetUp() override {
        // Along +z from the origin: a trigger volume at z 2, a prop at z 5, a wall at z 10.
        volume_ = &box("Volume", {0, 0, 2});
        // Queries pass over triggers unless told otherwise, so this box can stand in front of the
        // prop without hiding it from an ordinary ray.
        volume_->getComponent<Collider>()->isTrigger = true;
        near_ = &box("Prop", {0, 0, 5});
        near_->setLayer(kProps);
        far_ = &box("Wall", {0, 0, 10}, {4, 4, 1});
        far_->setLayer(kWalls);
    }
};

TEST_F(QueryTest, RayRespectsLayerMaskAndReportsNormalAndDistance) {
    struct Case {
        LayerMask mask;
        const char* expected;
        // Measured to the near face, half a unit before the centre: 5 - 0.5 = 4.5 for the prop.
        // Not read when no hit is expected.
        float distance;
    };
    // Leaving the prop's layer out of the mask must let the ray pass through it to the wall, not
    // end the search there.
    const Case cases[] = {
        {LayerMask::all(), "Prop", 4.5f},
        {LayerMask::of(kWalls), "Wall", 9.5f},
        {~LayerMask::of(kProps), "Wall", 9.5f},
        {LayerMask::of(kProps), "Prop", 4.5f},
        {LayerMask::of(3), nullptr, 0},
    };
    for (auto& c : cases) {
        auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(hit->gameObject->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The ray starts at z 0 with a direction of length one, so the z of the hit point equals
        // the distance.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit->collider, hit->gameObject->getComponent<Collider>());
    }
}

TEST_F(QueryTest, RayStopsAtItsLengthAndSeesTriggersOnlyWhenAsked) {
    // Length 4 passes the volume's face at 1.5 and ends before the prop's at 4.5, so only the
    // trigger option can turn this miss into a hit.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 4.0f, LayerMask::all(), QueryTriggers::Collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, volume_);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
}

TEST_F(QueryTest, RaycastAllIsSortedByDistance) {
    // Cast from the far end, the hits come in the reverse of the order in which the boxes were
    // made: wall at 20 - 10.5 = 9.5, prop at 14.5, volume at 17.5.
    auto hits = physics.raycastAll({0, 0, 20}, {0, 0, -1}, 100.0f, LayerMask::all(), QueryTriggers::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, far_);
    EXPECT_EQ(hits[1].gameObject, near_);
    EXPECT_EQ(hits[2].gameObject, volume_);
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-3f);
}

TEST_F(QueryTest, LinecastHitsOnlyBetweenItsEnds) {
    // The gap between the prop's back at 5.5 and the wall's front at 9.5 holds this whole segment.
    EXPECT_FALSE(physics.linecast({0, 0, 6}, {0, 0, 9}));
    auto hit = physics.linecast({0, 0, 6}, {0, 0, 12});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, far_);
    // A length in world units, 9.5 - 6 = 3.5, not a fraction of the segment.
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
}

TEST_F(QueryTest, RayReportsTheBodyOfADynamicObject) {
    GameObject& c = crate("Crate", {3, 0, 0});
    c.getComponent<Rigidbody>()->useGravity = false;
    auto hit = physics.raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, c.getComponent<Rigidbody>());
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
}

TEST_F(QueryTest, OverlapAndCheckSphereFilterByLayer) {
    auto all = physics.overlapSphere({0, 0, 5}, 1.0f);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(&all[0]->gameObject(), near_);
    EXPECT_TRUE(physics.checkSphere({0, 0, 5}, 1.0f, LayerMask::of(kProps)));
    EXPECT_FALSE(physics.checkSphere({0, 0, 5}, 1.0f, LayerMask::of(kWalls)));
    // The sphere lies wholly inside the volume, which spans z 1.5 to 2.5, so full containment
    // counts as touching once triggers are asked for.
    EXPECT_FALSE(physics.checkSphere({0, 0, 2}, 0.2f));
    EXPECT_TRUE(physics.checkSphere({0, 0, 2}, 0.2f, LayerMask::all(), QueryTriggers::Collide));
    EXPECT_FALSE(physics.checkSphere({0, 0, 7.5f}, 1.0f));
}

TEST_F(QueryTest, SphereSweepUpFromTheCapsuleBaseMeasuresHeadroom) {
    ground();
    box("Ceiling", {0, 1.8f + 0.25f, 0}, {6, 0.5f, 6});  // underside at 1.8
    CharacterController& cc = capsule({0, 0, 0});
    run(0.1);
    // The lowest point of the capsule, read after the run so that the expected distance follows
    // the height it has by then.
    const glm::vec3 base = cc.transform().position() + cc.center - glm::vec3(0, cc.height * 0.5f, 0);
    auto hit = physics.sphereCast(base, cc.radius, cc.transform().up(), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Ceiling");
    // The sphere starts inside the floor (ignored) and stops when its top meets the ceiling.
    EXPECT_NEAR(hit->distance, 1.8f - cc.radius - base.y, 0.02f);
    EXPECT_NEAR(hit->normal.y, -1.0f, 1e-3f);
    // The ceiling reaches only to x 3, so the same sweep 10 units to the side finds nothing above
    // it.
    EXPECT_FALSE(physics.sphereCast(base + glm::vec3(10, 0, 0), cc.radius, {0, 1, 0}, 10.0f));
}

}  // namespace

namespace {

TEST_F(PhysicsTest, RayNormalsOfTurnedBoxesSpheresAndMeshes) {
    GameObject& turned = box("Turned", {0, 0, 5});
    turned.transform().setEulerAngles({0, 45, 0});
    GameObject& ball = engine.createObject("Ball");
    ball.transform().setPosition({10, 0, 5});
    ball.addComponent<SphereCollider>()->radius = 1;
    GameObject& mesh = engine.createObject("Mesh");
    mesh.transform().setPosition({20, 0, 5});
    auto* m = mesh.addComponent<MeshCollider>();
    // The cross product of the edges from the first vertex, (2, 0, 0) and (1, 2, 0), points to +z,
    // while the normal expected below is -z, back toward the ray.
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    m->triangles = {0, 1, 2};
    struct Case {
        glm::vec3 origin;
        const char* name;
        float distance;
        glm::vec3 normal;
    };
    const float corner = std::sqrt(0.5f);  // half diagonal of the turned unit box
    // The first ray runs 0.2 beside the turned box's leading edge, where just one face can be hit.
    // That face slopes at 45 degrees, so the ray goes 0.2 deeper than the edge: 5 - 0.707 + 0.2 =
    // 4.493.
    const Case cases[] = {
        {{0.2f, 0, 0}, "Turned", 5 - corner + 0.2f, {corner, 0, -corner}},
        {{10, 0, 0}, "Ball", 4, {0, 0, -1}},
        {{20, 0, 0}, "Mesh", 5, {0, 0, -1}},
    };
    for (auto& c : cases) {
        auto hit = physics.raycast(c.origin, {0, 0, 1});
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->gameObject->name(), c.name);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(c.normal)), 1.0f, 1e-3f) << c.name;
    }
    // A ray that starts inside a collider does not hit it.
    EXPECT_FALSE(physics.raycast({0, 0, 5}, {0, 1, 0}, 3.0f));
}

}  // namespace
