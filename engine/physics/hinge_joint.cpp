/*
 * Registers the hinge with the PhysicsWorld while it is enabled and reads its angle and speed back
 * from Bullet. The handle links the two: the world sets it on add and clears it on remove, and
 * both readings go through it to the constraint, giving 0 while there is none.
 */
#include "engine/physics/hinge_joint.h"

#include "engine/physics/detail/bullet_world.h"

#include <cmath>

namespace dusk {

void JointLimits::reflect(Reflector<JointLimits>& r) {
    r.field("min", &JointLimits::min);
    r.field("max", &JointLimits::max);
}

void JointMotor::reflect(Reflector<JointMotor>& r) {
    r.field("targetVelocity", &JointMotor::targetVelocity);
    r.field("force", &JointMotor::force);
    r.field("freeSpin", &JointMotor::freeSpin);
}

void HingeJoint::reflect(Reflector<HingeJoint>& r) {
    r.field("connectedBody", &HingeJoint::connectedBody);
    r.field("anchor", &HingeJoint::anchor);
    r.field("axis", &HingeJoint::axis);
    r.field("useLimits", &HingeJoint::useLimits);
    r.field("limits", &HingeJoint::limits);
    r.field("useMotor", &HingeJoint::useMotor);
    r.field("motor", &HingeJoint::motor);
    r.method("angle", &HingeJoint::angle);
}

HingeJoint::~HingeJoint() = default;

float HingeJoint::angle() const {
    if (!handle_ || !handle_->constraint) return 0.0f;
    return glm::degrees(static_cast<float>(handle_->constraint->getHingeAngle()));
}

float HingeJoint::velocity() const {
    if (!handle_ || !handle_->constraint) return 0.0f;
    auto* c = handle_->constraint.get();
    // Bullet's hinge turns about the z axis of its frame, column 2; body A's rotation takes it
    // into world space.
    btVector3 ax = c->getRigidBodyA().getWorldTransform().getBasis() * c->getFrameOffsetA().getBasis().getColumn(2);
    // Spin relative to body B, so two bodies turning together read 0.
    btVector3 w = c->getRigidBodyA().getAngularVelocity() - c->getRigidBodyB().getAngularVelocity();
    return glm::degrees(static_cast<float>(w.dot(ax)));
}

void HingeJoint::onEnable() { engine().system<PhysicsWorld>().add(*this); }

void HingeJoint::onDisable() {
    if (auto* w = engine().findSystem<PhysicsWorld>()) w->remove(*this);
}

}  // namespace dusk
