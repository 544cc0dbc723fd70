/*
 * Describes the controller to the shared collider code as a capsule and hands each move to
 * PhysicsWorld, a friend class with access to the private flags and velocity.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace dusk {

void CharacterController::reflect(Reflector<CharacterController>& r) {
    reflectCollider(r);
    r.field("height", &CharacterController::height);
    r.field("radius", &CharacterController::radius);
    r.field("slopeLimit", &CharacterController::slopeLimit);
    r.field("stepOffset", &CharacterController::stepOffset);
    r.field("skinWidth", &CharacterController::skinWidth);
    r.field("minMoveDistance", &CharacterController::minMoveDistance);
    r.method("isGrounded", &CharacterController::isGrounded);
}

ShapeDesc CharacterController::shape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // Fixed to the local y axis, so problem() can reject this shape only for its center, radius or
    // height.
    s.direction = 1;
    return s;
}

CollisionFlags CharacterController::move(const glm::vec3& delta) { return engine().system<PhysicsWorld>().move(*this, delta); }

}  // namespace dusk
