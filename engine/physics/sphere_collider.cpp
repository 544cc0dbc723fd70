/*
 * Publishes the radius with the shared collider fields and describes the sphere unscaled;
 * buildShape applies the scale later.
 */
#include "engine/physics/sphere_collider.h"

namespace dusk {

void SphereCollider::reflect(Reflector<SphereCollider>& r) {
    reflectCollider(r);
    r.field("radius", &SphereCollider::radius);
}

ShapeDesc SphereCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace dusk
