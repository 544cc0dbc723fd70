#pragma once
// Private to engine/physics: engine shapes to Bullet shapes.
#include "engine/physics/detail/bullet_world.h"

namespace dusk {

ShapeKey shapeKeyOf(const Collider& c, const glm::vec3& worldScale);
// Builds the Bullet shape of `key` (already checked by Collider::problem).
void buildShape(const ShapeKey& key, BuiltShape& out);

}  // namespace dusk
