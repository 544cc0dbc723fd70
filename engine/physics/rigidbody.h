#pragma once
// Rigidbody: makes the object's colliders (its own and its children's) one moving body.
// Dynamic bodies are moved by physics and written back to the transform after each step;
// kinematic ones follow the transform (or movePosition/moveRotation) and push dynamic ones.
// Field changes (mass, gravity, kinematic, constraints) take effect at the next step.
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace dusk {

struct BodyHandle;

class Rigidbody : public Component {
    DUSK_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    float drag = 0.0f;          // per second, on the linear velocity
    float angularDrag = 0.05f;  // per second, on the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    ~Rigidbody() override;

    // World units per second.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    // Kinematic bodies: where to be at the next step (pushing what is in the way).
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    void onEnable() override;
    void onDisable() override;

    BodyHandle* handle() const { return handle_; }

private:
    friend class PhysicsWorld;
    BodyHandle* handle_ = nullptr;
    // Kept while the body has no physics presence yet (or is disabled).
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace dusk
