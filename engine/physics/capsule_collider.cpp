/*
 * Registers the capsule's fields for reflection and copies them into a fresh ShapeDesc on each
 * call, which Collider::problem() checks and Collider::appendTriangles() turns into a box.
 */
#include "engine/physics/capsule_collider.h"

namespace dusk {

void CapsuleCollider::reflect(Reflector<CapsuleCollider>& r) {
    reflectCollider(r);
    r.field("radius", &CapsuleCollider::radius);
    r.field("height", &CapsuleCollider::height);
    r.field("direction", &CapsuleCollider::direction);
}

ShapeDesc CapsuleCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace dusk
