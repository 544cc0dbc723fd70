#pragma once
// CharacterController: the player's upright capsule. It is moved only by move(), which
// slides along what it meets, climbs slopes up to `slopeLimit`, steps over ledges up to
// `stepOffset`, and reports where it touched. Dynamic bodies bump into it but cannot
// push it; it sets off triggers like a body does.
#include "engine/physics/collider.h"

namespace dusk {

class CharacterController : public Collider {
    DUSK_COMPONENT(CharacterController)
public:
    float height = 2.0f;       // end to end
    float radius = 0.5f;
    float slopeLimit = 45.0f;  // degrees: steeper ground blocks like a wall
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;   // gap kept between the capsule and what it touches
    float minMoveDistance = 0.0f;

    ShapeDesc shape() const override;

    // Moves by `delta` (world units, this frame) and reports what was touched; each
    // touched collider gets an onControllerColliderHit on this object's components.
    CollisionFlags move(const glm::vec3& delta);
    bool isGrounded() const { return has(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Of the last move, per second of game time.
    glm::vec3 velocity() const { return velocity_; }

private:
    friend class PhysicsWorld;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
};

}  // namespace dusk
