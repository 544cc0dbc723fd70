/*
 * Builds the vertices and indices of six primitive shapes and hands them out by Shape or by name.
 * Flat faces come from Builder::face or a grid, round surfaces from lathe, which turns a profile
 * around the Y axis. A name is first resolved to its Shape; the mesh is then built by makeShape on
 * the first request and kept in a static array for later ones. Triangles are wound
 * counter-clockwise seen from the side their normals point to, and a new generator has to keep to
 * that.
 */
#include "app/window/shapes.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace dusk::gfx {
namespace {

struct Builder {
    MeshData m;
    // Each vertex is eight floats: position, normal, texture coordinates. The result is the index
    // of the vertex just added, ready for `tri`.
    std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        return static_cast<std::uint32_t>(m.vertexCount() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // A face spanned by `u` and `v` around `centre`, wound counter-clockwise seen from `n`.
    void face(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
        // `u` and `v` are half edges, and u × v must point along `n` or the winding contradicts
        // the normal. The second texture coordinate is 1 at the -v edge and 0 at the +v edge.
        auto a = vertex(centre - u - v, n, {0, 1});
        auto b = vertex(centre + u - v, n, {1, 1});
        auto c = vertex(centre + u + v, n, {1, 0});
        auto d = vertex(centre - u + v, n, {0, 0});
        tri(a, b, c);
        tri(a, c, d);
    }
};

MeshData cube() {
    Builder b;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 n = axes[i] * s;
            // Taking the next two axes in cyclic order makes u × v point along the positive axis:
            // for i = 0, Y × Z = X.
            glm::vec3 u = axes[(i + 1) % 3] * 0.5f, v = axes[(i + 2) % 3] * 0.5f;
            // Swapping reverses the product for the negative side: Z × Y = -X.
            if (s < 0) std::swap(u, v);
            b.face(n * 0.5f, u, v, n);
        }
    // `b.m` is a member, which a plain return would copy, buffers included.
    return std::move(b.m);
}

// A grid in the XZ plane centred on the origin; 10 cells give 11 × 11 = 121 vertices and 200
// triangles. `cells` is a divisor and must be at least 1.
MeshData plane(float size, int cells) {
    Builder b;
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.vertex({-size / 2 + step * static_cast<float>(x), 0, -size / 2 + step * static_cast<float>(z)}, {0, 1, 0},
                     {static_cast<float>(x) / static_cast<float>(cells), 1.0f - static_cast<float>(z) / static_cast<float>(cells)});
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            // `c` lies one row further along +Z than `a`, and Z × X = Y, so both triangles face
            // up.
            std::uint32_t a = z * row + x, c = a + row;
            b.tri(a, c, a + 1);
            b.tri(a + 1, c, c + 1);
        }
    return std::move(b.m);
}

MeshData quad() {
    Builder b;
    // The negative `u` is needed because -X × Y = -Z, the direction of the normal.
    b.face({0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return std::move(b.m);
}

// A surface of revolution around Y: `profile` gives (radius, height) from bottom to top.
MeshData lathe(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments) {
    Builder b;
    // The extra vertex closes the ring at the same place as the first but with u = 1 instead of 0;
    // sharing one would run the texture backwards across the last segment.
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    for (size_t i = 0; i < profile.size(); ++i)
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            glm::vec3 p{profile[i].x * c, profile[i].y, profile[i].x * sn};
            glm::vec3 n{normals[i].x * c, normals[i].y, normals[i].x * sn};
            // A zero normal can't be normalized, so it becomes up. The profile needs at least two
            // points, since size() - 1 divides here.
            b.vertex(p, glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0),
                     {static_cast<float>(s) / static_cast<float>(segments),
                      1.0f - static_cast<float>(i) / static_cast<float>(profile.size() - 1)});
        }
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // This order faces outward only while the profile runs from bottom to top.
            std::uint32_t a = i * ring + s, c = a + ring;
            b.tri(a, c, a + 1);
            b.tri(a + 1, c, c + 1);
        }
    return std::move(b.m);
}

MeshData sphereLike(float radius, float halfStraight, int rings, int segments) {
    std::vector<glm::vec2> profile, normals;
    // Adds a quarter circle of rings + 1 points, shifted by `offset` in height.
    auto cap = [&](float from, float to, float offset) {
        for (int i = 0; i <= rings; ++i) {
            float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(rings);
            glm::vec2 n{std::cos(t), std::sin(t)};
            profile.push_back({radius * n.x, radius * n.y + offset});
            normals.push_back(n);
        }
    };
    // Both caps end on an equator, and lathe joins the two. With halfStraight 0.5 that band is the
    // capsule's straight side from -0.5 to 0.5, for a total height of 2; with 0 it has no area and
    // a sphere remains.
    cap(-glm::half_pi<float>(), 0.0f, -halfStraight);
    cap(0.0f, glm::half_pi<float>(), halfStraight);
    return lathe(profile, normals, segments);
}

void disc(Builder& b, float y, float radius, int segments, bool up) {
    glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
    auto centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    auto first = static_cast<std::uint32_t>(b.m.vertexCount());
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        b.vertex({radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
    }
    // The angle runs from +X towards +Z, so the upper disc takes its rim points in reverse to face
    // up.
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
        up ? b.tri(centre, first + s + 1, first + s) : b.tri(centre, first + s, first + s + 1);
}

MeshData cylinder(int segments) {
    MeshData side = lathe({{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}}, segments);
    Builder b;
    // The discs append to the side's mesh with vertices of their own, because the rim needs
    // vertical normals there and horizontal ones on the side.
    b.m = std::move(side);
    disc(b, 1.0f, 0.5f, segments, true);
    disc(b, -1.0f, 0.5f, segments, false);
    return std::move(b.m);
}

}  // namespace

MeshData makeShape(Shape shape) {
    switch (shape) {
        case Shape::Cube: return cube();
        case Shape::Plane: {
            MeshData m = plane(10.0f, 10);
            m.twoSided = true;
            return m;
        }
        case Shape::Quad: {
            MeshData m = quad();
            m.twoSided = true;
            return m;
        }
        case Shape::Sphere: return sphereLike(0.5f, 0.0f, 8, 24);
        case Shape::Cylinder: return cylinder(24);
        case Shape::Capsule: return sphereLike(0.5f, 0.5f, 8, 24);
    }
    return cube();
}

std::shared_ptr<const MeshData> shapeMesh(Shape shape) {
    static std::array<std::shared_ptr<const MeshData>, 6> made;
    // The enum value is the index, so a new Shape needs a larger array.
    auto& slot = made[static_cast<size_t>(shape)];
    if (!slot) slot = std::make_shared<const MeshData>(makeShape(shape));
    return slot;
}

std::shared_ptr<const MeshData> shapeMesh(std::string_view name) {
    static const std::pair<std::string_view, Shape> names[] = {
        {"Cube", Shape::Cube},       {"Plane", Shape::Plane},       {"Quad", Shape::Quad},
        {"Sphere", Shape::Sphere},   {"Cylinder", Shape::Cylinder}, {"Capsule", Shape::Capsule},
    };
    for (auto& [n, s] : names)
        if (n == name) return shapeMesh(s);
    // Names must match exactly, including case; the caller has to handle null for others.
    return nullptr;
}

}  // namespace dusk::gfx
