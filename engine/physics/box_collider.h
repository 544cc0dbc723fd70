#pragma once
#include "engine/physics/collider.h"

namespace dusk {

class BoxCollider : public Collider {
    DUSK_COMPONENT(BoxCollider)
public:
    glm::vec3 size{1.0f};  // edge lengths in local units
    ShapeDesc shape() const override;
};

}  // namespace dusk
