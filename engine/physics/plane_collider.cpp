/*
 * Publishes the plane's own fields after the shared collider ones, and describes its rectangle by
 * widening size.x and size.y to x and z.
 */
#include "engine/physics/plane_collider.h"

namespace dusk {

void PlaneCollider::reflect(Reflector<PlaneCollider>& r) {
    reflectCollider(r);
    r.field("infinite", &PlaneCollider::infinite);
    r.field("size", &PlaneCollider::size);
}

ShapeDesc PlaneCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Plane;
    s.center = center;
    s.infinite = infinite;
    s.size = glm::vec3(size.x, 0.0f, size.y);
    return s;
}

}  // namespace dusk
