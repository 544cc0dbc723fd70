#pragma once
// HingeJoint: lets the object's Rigidbody turn about one axis through `anchor`, against the
// world or `connectedBody`. Angles are degrees, measured from the pose the joint was made
// in; the motor and limit fields are read at each step, so writing them drives the joint.
#include "engine/core/reflect.h"

#include <glm/glm.hpp>

namespace dusk {

class Rigidbody;
struct JointHandle;

struct JointLimits {
    DUSK_STRUCT(JointLimits)
    float min = 0.0f;  // degrees
    float max = 0.0f;
};

struct JointMotor {
    DUSK_STRUCT(JointMotor)
    float targetVelocity = 0.0f;  // degrees per second
    float force = 0.0f;           // the most torque the motor may use
    bool freeSpin = false;        // the motor only speeds up, never brakes
};

class HingeJoint : public Component {
    DUSK_COMPONENT(HingeJoint)
public:
    Ref<Rigidbody> connectedBody;  // none: the world
    glm::vec3 anchor{0.0f};        // local to the object
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;

    ~HingeJoint() override;

    // Current angle about the axis, degrees, in [-180, 180].
    float angle() const;
    // Degrees per second about the axis.
    float velocity() const;

    void onEnable() override;
    void onDisable() override;

    JointHandle* handle() const { return handle_; }

private:
    friend class PhysicsWorld;
    JointHandle* handle_ = nullptr;
};

}  // namespace dusk
