#pragma once
#include "engine/physics/collider.h"

namespace dusk {

class CapsuleCollider : public Collider {
    DUSK_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // axis: 0 x, 1 y, 2 z
    ShapeDesc shape() const override;
};

}  // namespace dusk
