#pragma once
// PhysicsWorld: the engine's physics. Each fixed step it places colliders and kinematic
// bodies where their objects are, steps the simulation, writes dynamic bodies back to their
// transforms, then sends trigger enter/stay/exit and contact enter callbacks.
//
// Queries see the world as of the last step, or of the first query of the frame when
// objects moved since (syncTransforms() forces it). Triggers are left out unless asked for.
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/collision.h"

#include <glm/glm.hpp>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace dusk {

class Collider;
class Rigidbody;
class HingeJoint;
class CharacterController;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void fixedStep(float dt) override;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // ---- queries
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kInfinity, LayerMask mask = LayerMask::all(),
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfinity, LayerMask mask = LayerMask::all(),
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> linecast(const glm::vec3& start, const glm::vec3& end, LayerMask mask = LayerMask::all(),
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    // A sphere swept along the direction; colliders it overlaps where it starts are not hit.
    // `distance` is how far the sphere travelled before touching.
    std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance = kInfinity, LayerMask mask = LayerMask::all(),
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, LayerMask mask = LayerMask::all(),
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    bool checkSphere(const glm::vec3& center, float radius, LayerMask mask = LayerMask::all(),
                     QueryTriggers triggers = QueryTriggers::Ignore);

    // The two colliders pass through each other (the capsule too) until told otherwise.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    // Places every collider and body where its object is now.
    void syncTransforms();

    // ---- used by the components
    void add(Collider& c);
    void remove(Collider& c);
    void forget(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    void add(HingeJoint& j);
    void remove(HingeJoint& j);
    CollisionFlags move(CharacterController& cc, const glm::vec3& delta);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace dusk
