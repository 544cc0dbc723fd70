/*
 * Checks the rotation conventions, the way a child's world pose follows from its parent, and the
 * random ranges. The rotation and random tests call their functions directly, while the parent
 * test builds two objects in an engine and compares positions and directions through expectNear,
 * which allows for rounding.
 */
#include "engine/core/engine.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>

using namespace dusk;

namespace {

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesRoundTripInZXYOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {10, 20, 30}, {350, 181, 5}, {45, 270, 300}};
    for (auto e : cases) {
        glm::quat q = eulerToQuat(e);
        // Angles are not compared directly, because different triples can describe one rotation.
        // Converting back to a quaternion compares the rotations themselves; q and -q are the same
        // rotation, so the absolute dot product must be 1.
        glm::quat back = eulerToQuat(quatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    // Yaw 90 turns forward (+Z) to +X; pitch 90 turns it down (-Y).
    expectNear(eulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    expectNear(eulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    Engine engine;
    auto& parent = engine.createObject("P");
    auto& child = engine.createObject("C", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    // The parent's yaw of 90 turns the local offset (0, 0, 2) into (2, 0, 0), which added to its
    // position (10, 0, 0) gives x = 12.
    child.transform().setLocalPosition({0, 0, 2});
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    // Setting the world position solves for the local one: (10, 5, 0) less the parent's position
    // is (0, 5, 0), and a yaw leaves that vertical offset as it is.
    child.transform().setPosition({10, 5, 0});
    expectNear(child.transform().localPosition(), {0, 5, 0});
    expectNear(parent.transform().inverseTransformPoint(child.transform().position()), {0, 5, 0});

    // Re-parenting keeps the world pose by default.
    child.setParent(nullptr);
    expectNear(child.transform().position(), {10, 5, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
}

TEST(Random, SeededRunsRepeatAndRangesKeepTheirEnds) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.range(0, 10), b.range(0, 10));
    Random r(7);
    for (int i = 0; i < 10000; ++i) {
        int v = r.range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);  // the maximum is excluded
        float f = r.range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // An empty integer range gives its minimum, although the maximum is otherwise excluded.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);  // a closed range: its one value
}

}  // namespace
