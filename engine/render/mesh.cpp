/*
 * Builds triangle meshes, either from built-in shapes or from OBJ text. The shapes append quads,
 * surfaces of revolution and discs to one mesh, and each helper offsets its indices by the
 * vertices already there. Positions, normals and uvs grow in step, so one index addresses all
 * three. Every builder ends in finish(), which computes the bounds once the vertices are complete.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace dusk {

namespace {

constexpr float kPi = 3.14159265358979f;

// The triangles are (0, 1, 2) and (0, 2, 3), so the caller must choose u and v so that cross(v, u)
// points along the normal. For the cube's front, u = +X and v = +Y give -Z. Otherwise the winding
// disagrees with the normal.
void addQuad(Mesh& m, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    glm::vec3 corners[4] = {origin, origin + v, origin + u + v, origin + u};
    glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A surface of revolution around Y: profile points (radius, height, normal in the XY plane).
struct ProfilePoint {
    float radius, y;
    glm::vec2 normal;
};

// Needs at least two profile points and a positive segment count, as both are divided by below.
// The profile must run from bottom to top for the triangles to face outward.
void revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (size_t p = 0; p < profile.size(); ++p) {
        // The first column is repeated at the end so that u can reach 1 at the seam: 4 segments
        // make 5 columns with u = 0, 0.25, 0.5, 0.75, 1.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({profile[p].radius * c, profile[p].y, profile[p].radius * sn});
            // The tiny offset keeps an all-zero normal from dividing by zero in normalize().
            m.normals.push_back(glm::normalize(glm::vec3(profile[p].normal.x * c, profile[p].normal.y,
                                                         profile[p].normal.x * sn) + glm::vec3(1e-9f)));
            m.uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(p) / (profile.size() - 1)});
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t p = 0; p + 1 < profile.size(); ++p)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // b is the vertex above a, one row further along the profile.
            std::uint32_t a = base + p * row + s, b = a + row;
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
        }
}

// The disc has its own rim vertices because its flat normal differs from that of the side it
// closes. The order of a and b flips with `up` to keep the winding in step with the normal.
void addDisc(Mesh& m, float y, float radius, bool up, int segments) {
    auto center = static_cast<std::uint32_t>(m.vertices.size());
    glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.vertices.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        std::uint32_t a = center + 1 + s, b = a + 1;
        if (up) {
            for (std::uint32_t i : {center, b, a}) m.indices.push_back(i);
        } else {
            for (std::uint32_t i : {center, a, b}) m.indices.push_back(i);
        }
    }
}

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m) {
    m->recalculateBounds();
    return m;
}

}  // namespace

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    bounds.min = bounds.max = vertices[0];
    for (auto& v : vertices) {
        bounds.min = glm::min(bounds.min, v);
        bounds.max = glm::max(bounds.max, v);
    }
    ++revision;
}

std::shared_ptr<Mesh> Mesh::cube() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    const float h = 0.5f;
    addQuad(*m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // front (-Z)
    addQuad(*m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // back (+Z)
    addQuad(*m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});  // left
    addQuad(*m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});    // right
    addQuad(*m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});    // top
    addQuad(*m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});  // bottom
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::plane() {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    addQuad(*m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    // Two points with the same sideways normal make a straight wall of height 2 and radius 0.5.
    // With 8 segments the wall has 18 vertices and each disc 10.
    revolve(*m, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, segments);
    addDisc(*m, 1.0f, 0.5f, true, segments);
    addDisc(*m, -1.0f, 0.5f, false, segments);
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::sphere(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // The angle climbs from the south pole to the north: 4 rings give -90, -45, 0, 45 and 90
        // degrees. At the poles the radius shrinks to about zero, so half the triangles there have
        // almost no area.
        float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    revolve(*m, profile, segments);
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::capsule(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {  // lower cap, then upper cap; the straight part joins them
        float a = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    // The upper cap repeats the equator at y = 0.5 instead of sharing the lower one at -0.5. With
    // 4 rings that makes 10 profile points and 9 bands, the fifth being the straight wall.
    for (int r = 0; r <= rings; ++r) {
        float a = (kPi / 2) * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    revolve(*m, profile, segments);
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::readObj(std::istream& in, const std::string& name) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    auto m = std::make_shared<Mesh>();
    m->name = name;
    // OBJ indexes position, uv and normal separately, but a mesh vertex has one index for all
    // three. Corners with the same triple share a vertex; a different uv or normal makes a new
    // one.
    std::map<std::tuple<int, int, int>, std::uint32_t> corners;
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("line " + std::to_string(lineNo) + ": " + why);
    };
    // Turns a 1-based index, or a negative one counted back from the latest entry, into a 0-based
    // one. With 8 entries, 1 gives 0 and -1 gives 7; 0 fails. The count covers what has been read
    // so far, so a face must come after the data it uses.
    auto resolve = [&](int i, size_t count) -> int {
        int r = i < 0 ? static_cast<int>(count) + i : i - 1;
        if (r < 0 || r >= static_cast<int>(count)) fail("index " + std::to_string(i) + " out of range");
        return r;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        if (!(ls >> tag) || tag[0] == '#') continue;
        if (tag == "v" || tag == "vn") {
            glm::vec3 v;
            if (!(ls >> v.x >> v.y >> v.z)) fail("expected three numbers");
            (tag == "v" ? positions : normals).push_back(v);
        } else if (tag == "vt") {
            glm::vec2 t;
            if (!(ls >> t.x >> t.y)) fail("expected two numbers");
            uvs.push_back(t);
        } else if (tag == "f") {
            std::vector<std::uint32_t> face;
            std::string corner;
            while (ls >> corner) {
                int vi = 0, ti = 0, ni = 0;
                char slash;
                std::istringstream cs(corner);
                if (!(cs >> vi)) fail("bad face corner '" + corner + "'");
                if (cs.peek() == '/') {
                    cs >> slash;
                    // Accepts "7", "7/2", "7//3" and "7/2/3". An omitted uv or normal stays 0,
                    // which becomes -1 below.
                    if (cs.peek() != '/' && !(cs >> ti)) fail("bad face corner '" + corner + "'");
                    if (cs.peek() == '/') {
                        cs >> slash;
                        if (!(cs >> ni)) fail("bad face corner '" + corner + "'");
                    }
                }
                int p = resolve(vi, positions.size());
                int t = ti ? resolve(ti, uvs.size()) : -1;
                int n = ni ? resolve(ni, normals.size()) : -1;
                auto key = std::make_tuple(p, t, n);
                auto it = corners.find(key);
                if (it == corners.end()) {
                    it = corners.emplace(key, static_cast<std::uint32_t>(m->vertices.size())).first;
                    m->vertices.push_back(positions[p]);
                    m->uvs.push_back(t >= 0 ? uvs[t] : glm::vec2(0));
                    // A corner without a normal gets straight up; none is computed from the face.
                    m->normals.push_back(n >= 0 ? normals[n] : glm::vec3(0, 1, 0));
                }
                face.push_back(it->second);
            }
            if (face.size() < 3) fail("a face needs at least three corners");
            // Splits the polygon into a fan around its first corner, which suits convex faces:
            // corners 0 to 3 give (0, 1, 2) and (0, 2, 3).
            for (size_t i = 1; i + 1 < face.size(); ++i)
                for (std::uint32_t k : {face[0], face[i], face[i + 1]}) m->indices.push_back(k);
        }
        // Other statements (o, g, s, usemtl, mtllib) carry nothing we draw.
    }
    if (m->indices.empty()) throw std::runtime_error("no faces");
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::loadObj(const std::string& name, const std::filesystem::path& file) {
    std::ifstream in(file);
    // Neither this message nor those from readObj() include the file's path, so a caller that
    // reports them has to add it.
    if (!in) throw std::runtime_error("cannot open the file");
    return readObj(in, name);
}

}  // namespace dusk
