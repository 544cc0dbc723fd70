/*
 * Turns collider descriptions into Bullet shapes in two steps. shapeKeyOf gathers what a shape
 * depends on into a key that can be compared with an earlier one, and buildShape makes the Bullet
 * shape and its local offset from that key. World scale is baked into the dimensions here, so the
 * result needs no further scaling.
 */
#include "engine/physics/detail/shapes.h"

#include "engine/physics/character_controller.h"

#include <cmath>

namespace dusk {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) {
    // The squared length must exceed 1e-12, a length of about 1e-6, so that the quaternion can be
    // normalized.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           glm::dot(q, q) > 1e-12f;
}

bool ShapeKey::operator==(const ShapeKey& o) const {
    const ShapeDesc& a = desc;
    const ShapeDesc& b = o.desc;
    // Floats are compared exactly, so the slightest change in size or scale gives a different key.
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction && a.infinite == b.infinite &&
           a.vertices == b.vertices && a.triangles == b.triangles && scale == o.scale && meshVerts == o.meshVerts &&
           meshTris == o.meshTris && trigger == o.trigger;
}

ShapeKey shapeKeyOf(const Collider& c, const glm::vec3& worldScale) {
    ShapeKey k;
    k.desc = c.shape();
    k.scale = worldScale;
    k.trigger = c.isTrigger;
    if (k.desc.vertices) k.meshVerts = k.desc.vertices->size();
    if (k.desc.triangles) k.meshTris = k.desc.triangles->size();
    return k;
}

void buildShape(const ShapeKey& key, BuiltShape& out) {
    // Resetting first matters for meshes, whose vertices are appended below to whatever the list
    // holds.
    out = BuiltShape{};
    const ShapeDesc& d = key.desc;
    // Sizes use the absolute scale while the centre keeps the sign: at x scale -2, a width of 1
    // becomes 2 and a centre of 1 moves to -2.
    const glm::vec3 s = glm::abs(key.scale);
    const glm::vec3 c = d.center * key.scale;
    out.offset.setIdentity();
    out.offset.setOrigin(toBt(c));
    switch (d.kind) {
        case ShapeKind::Box:
            // btBoxShape takes half extents: size 2 at scale 3 gives 3.
            out.shape = std::make_unique<btBoxShape>(toBt(d.size * s * 0.5f));
            break;
        case ShapeKind::Sphere:
            // A Bullet sphere cannot be stretched, so the largest axis scale wins.
            out.shape = std::make_unique<btSphereShape>(d.radius * std::max({s.x, s.y, s.z}));
            break;
        case ShapeKind::Capsule: {
            int ax = d.direction;
            float other = 0.0f;
            for (int i = 0; i < 3; ++i)
                if (i != ax) other = std::max(other, s[i]);
            float r = d.radius * other;
            // Height includes both caps but Bullet wants only the part between them: height 2 and
            // radius 0.5 give 1. A height below the diameter is clamped to 0, leaving a sphere.
            float cyl = std::max(0.0f, d.height * s[ax] - 2.0f * r);
            if (ax == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (ax == 2) out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else out.shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case ShapeKind::Plane:
            if (d.infinite) {
                out.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
            } else {
                // A thin slab whose top is the plane, so things resting on it sit at its height.
                const float half = 0.05f;
                out.shape = std::make_unique<btBoxShape>(btVector3(d.size.x * s.x * 0.5f, half, d.size.z * s.z * 0.5f));
                out.offset.setOrigin(toBt(c - glm::vec3(0, half, 0)));
            }
            break;
        case ShapeKind::Mesh: {
            out.meshVerts.reserve(d.vertices->size() * 3);
            for (auto& v : *d.vertices) {
                // Centre and scale go into the vertices themselves, so the offset is set back to
                // identity below; otherwise the centre would count twice.
                glm::vec3 w = (v + d.center) * key.scale;
                out.meshVerts.insert(out.meshVerts.end(), {w.x, w.y, w.z});
            }
            out.meshTris = *d.triangles;
            out.offset.setIdentity();
            // Bullet keeps these pointers instead of copying, so both arrays must be complete by
            // now and stay unchanged in place while the shape lives.
            out.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(out.meshTris.size() / 3), out.meshTris.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(d.vertices->size()), out.meshVerts.data(), 3 * static_cast<int>(sizeof(btScalar)));
            out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshArray.get(), true);
            break;
        }
    }
}

}  // namespace dusk
