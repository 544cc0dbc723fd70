#pragma once
// A static triangle mesh (walls, floors, furniture of the house). It never moves with a
// dynamic body; on a kinematic one it follows the object.
#include "engine/physics/collider.h"

#include <vector>

namespace dusk {

class MeshCollider : public Collider {
    DUSK_COMPONENT(MeshCollider)
public:
    std::vector<glm::vec3> vertices;  // local space
    std::vector<int> triangles;       // three vertex indices per triangle
    ShapeDesc shape() const override;
};

}  // namespace dusk
