/*
 * Reflects the size after the shared collider fields, and describes the box in unscaled local
 * units.
 */
#include "engine/physics/box_collider.h"

namespace dusk {

void BoxCollider::reflect(Reflector<BoxCollider>& r) {
    reflectCollider(r);
    r.field("size", &BoxCollider::size);
}

ShapeDesc BoxCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace dusk
