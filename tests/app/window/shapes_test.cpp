/*
 * Checks the built-in shape meshes as raw vertex and index data, without rendering. One test looks
 * each shape up by name and compares its bounds, normals and indices with a table; the other takes
 * the cube by enum value and checks its triangle winding.
 */
#include "app/window/shapes.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

using namespace dusk::gfx;

namespace {

struct ShapeCase {
    const char* name;
    glm::vec3 min, max;
};

TEST(Shapes, HaveTheSizesLevelDesignersExpect) {
    const ShapeCase cases[] = {
        {"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Plane", {-5, 0, -5}, {5, 0, 5}},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    };
    for (auto& c : cases) {
        auto m = shapeMesh(c.name);
        ASSERT_TRUE(m) << c.name;
        // Inverted start bounds let the first vertex replace both; a mesh with no vertices keeps
        // them and fails the size checks.
        glm::vec3 lo(1e9f), hi(-1e9f);
        // Each vertex spans 8 floats: position at 0-2, normal at 3-5; the last two go unchecked
        // here.
        for (size_t i = 0; i < m->vertices.size(); i += 8) {
            glm::vec3 p{m->vertices[i], m->vertices[i + 1], m->vertices[i + 2]};
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            glm::vec3 n{m->vertices[i + 3], m->vertices[i + 4], m->vertices[i + 5]};
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f) << c.name;
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-3f) << c.name << " axis " << a;
            EXPECT_NEAR(hi[a], c.max[a], 1e-3f) << c.name << " axis " << a;
        }
        for (auto i : m->indices) ASSERT_LT(i, m->vertexCount()) << c.name;
        EXPECT_EQ(m->indices.size() % 3, 0u);
    }
    EXPECT_FALSE(shapeMesh("Teapot"));
}

TEST(Shapes, CubeFacesPointOutwardWithCounterClockwiseWinding) {
    auto m = shapeMesh(Shape::Cube);
    auto pos = [&](std::uint32_t i) { return glm::vec3(m->vertices[i * 8], m->vertices[i * 8 + 1], m->vertices[i * 8 + 2]); };
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        glm::vec3 a = pos(m->indices[t]), b = pos(m->indices[t + 1]), c = pos(m->indices[t + 2]);
        glm::vec3 n = glm::cross(b - a, c - a);
        // The cube is centred on the origin, so a triangle's centroid points outward. On the z =
        // 0.5 face, a half-square triangle gives 0.5, or -0.5 if its winding is reversed.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f);
    }
}

}  // namespace
