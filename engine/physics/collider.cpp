/*
 * Shared behaviour of the collider types, built on the ShapeDesc that each subclass returns from
 * shape(). problem() checks that description, and appendTriangles() relies on the check before it
 * indexes or dereferences anything in it. The enable, disable and destroy hooks pass the collider
 * on to PhysicsWorld, while attachedRigidbody() searches the object hierarchy anew on each call.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <cmath>

namespace dusk {

void Collider::reflect(Reflector<Collider>& r) {
    r.field("isTrigger", &Collider::isTrigger);
    r.field("center", &Collider::center);
}

Collider::~Collider() = default;

namespace {
bool bad(float f) { return !std::isfinite(f); }
bool bad(const glm::vec3& v) { return bad(v.x) || bad(v.y) || bad(v.z); }
}  // namespace

// Returns the first fault found, so one message can hide others. Only the fields that the shape's
// kind uses are checked, besides the center.
std::string Collider::problem() const {
    ShapeDesc s = shape();
    if (bad(s.center)) return "its center is not a number";
    switch (s.kind) {
        case ShapeKind::Box:
            // The finite test is needed beside the comparison, because NaN <= 0 is false and would
            // pass.
            if (bad(s.size) || s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0)
                return "a box's size must be above zero on every axis";
            break;
        case ShapeKind::Sphere:
            if (bad(s.radius) || s.radius <= 0) return "a sphere's radius must be above zero";
            break;
        case ShapeKind::Capsule:
            if (bad(s.radius) || s.radius <= 0) return "a capsule's radius must be above zero";
            if (bad(s.height) || s.height <= 0) return "a capsule's height must be above zero";
            if (s.direction < 0 || s.direction > 2) return "a capsule's direction must be 0, 1 or 2";
            break;
        case ShapeKind::Plane:
            // An infinite plane skips the size check, and size.y is ignored for a sized one.
            if (!s.infinite && (bad(s.size) || s.size.x <= 0 || s.size.z <= 0))
                return "a sized plane's size must be above zero";
            break;
        case ShapeKind::Mesh: {
            if (!s.vertices || !s.triangles || s.triangles->empty()) return "a mesh needs at least one triangle";
            if (s.triangles->size() % 3 != 0) return "a mesh's triangle list must hold three indices per triangle";
            // With 4 vertices the valid indices are 0 to 3, so 4 or -1 is reported.
            // appendTriangles() indexes the vertices without a check of its own.
            for (int i : *s.triangles)
                if (i < 0 || static_cast<size_t>(i) >= s.vertices->size())
                    return "a mesh's triangle refers to vertex " + std::to_string(i) + " of " +
                           std::to_string(s.vertices->size());
            for (auto& v : *s.vertices)
                if (bad(v)) return "a mesh vertex is not a number";
            break;
        }
    }
    return {};
}

// The search stops at the first Rigidbody going up. If that one is inactive or disabled the result
// is null, even when a parent further up has an active one.
Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>()) return rb->isActiveAndEnabled() ? rb : nullptr;
    return nullptr;
}

namespace {
void addBox(std::vector<glm::vec3>& out, const glm::mat4& m, glm::vec3 c, glm::vec3 half) {
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the x, y and z side: corner 5 is (+, -, +). The face table
        // depends on this numbering.
        glm::vec3 s((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        p[i] = glm::vec3(m * glm::vec4(c + s * half, 1.0f));
    }
    // Counter-clockwise seen from outside, so the path finder sees tops facing up.
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Each quad a b c d becomes triangles a b c and a c d, which keeps the winding and adds 36
    // points per box.
    for (auto& f : faces) {
        out.push_back(p[f[0]]);
        out.push_back(p[f[1]]);
        out.push_back(p[f[2]]);
        out.push_back(p[f[0]]);
        out.push_back(p[f[2]]);
        out.push_back(p[f[3]]);
    }
}
}  // namespace

void Collider::appendTriangles(std::vector<glm::vec3>& out, float planeHalfExtent) const {
    // An unusable shape adds nothing to `out`.
    if (!problem().empty()) return;
    ShapeDesc s = shape();
    const glm::mat4& m = transform().localToWorldMatrix();
    switch (s.kind) {
        case ShapeKind::Box: addBox(out, m, s.center, s.size * 0.5f); break;
        case ShapeKind::Sphere: addBox(out, m, s.center, glm::vec3(s.radius)); break;
        case ShapeKind::Capsule: {
            glm::vec3 half(s.radius);
            // A capsule shorter than its own width counts as a sphere: radius 0.5 gives a half
            // length of 1 at height 2, but 0.5 at height 0.6.
            half[s.direction] = std::max(s.height * 0.5f, s.radius);
            addBox(out, m, s.center, half);
            break;
        }
        case ShapeKind::Plane: {
            glm::vec2 h = s.infinite ? glm::vec2(planeHalfExtent) : glm::vec2(s.size.x, s.size.z) * 0.5f;
            glm::vec3 c[4] = {{-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}};
            glm::vec3 w[4];
            for (int i = 0; i < 4; ++i) w[i] = glm::vec3(m * glm::vec4(s.center + c[i], 1.0f));
            // This corner order makes both triangles face local +y.
            for (int i : {0, 2, 1, 0, 3, 2}) out.push_back(w[i]);
            break;
        }
        case ShapeKind::Mesh:
            for (int i : *s.triangles) out.push_back(glm::vec3(m * glm::vec4((*s.vertices)[i], 1.0f)));
            break;
    }
}

void Collider::onEnable() { engine().system<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    // Unlike onEnable(), this looks the world up with findSystem() and does nothing if there is
    // none.
    if (auto* w = engine().findSystem<PhysicsWorld>()) w->remove(*this);
}

void Collider::onDestroy() {
    if (auto* w = engine().findSystem<PhysicsWorld>()) w->forget(*this);
}

}  // namespace dusk
