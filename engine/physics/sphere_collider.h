/*
 * A collider defined by a centre and one unscaled radius.
 */
#pragma once
#include "engine/physics/collider.h"

namespace dusk {

class SphereCollider : public Collider {
    DUSK_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    ShapeDesc shape() const override;
};

}  // namespace dusk
