#pragma once
// Ground plane through the object's origin, facing the object's up. Infinite unless
// `infinite` is off, then a `size.x` × `size.y` rectangle (local x and z).
#include "engine/physics/collider.h"

namespace dusk {

class PlaneCollider : public Collider {
    DUSK_COMPONENT(PlaneCollider)
public:
    bool infinite = true;
    glm::vec2 size{10.0f, 10.0f};
    ShapeDesc shape() const override;
};

}  // namespace dusk
