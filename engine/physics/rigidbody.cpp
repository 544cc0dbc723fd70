/*
 * Connects the component to a Bullet body reached through handle_. Calls that take a vector or
 * rotation refuse values that are not finite, and velocity and force calls then act on the body
 * only while live() finds it in the world. Velocities are also cached, so they can be set and read
 * without a live body. movePosition and moveRotation leave a request on the handle instead of
 * moving the body, and enabling or disabling the component adds it to or removes it from
 * PhysicsWorld.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/physics/detail/bullet_world.h"

namespace dusk {

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
    r.field("mass", &Rigidbody::mass);
    r.field("drag", &Rigidbody::drag);
    r.field("angularDrag", &Rigidbody::angularDrag);
    r.field("useGravity", &Rigidbody::useGravity);
    r.field("isKinematic", &Rigidbody::isKinematic);
    r.field("freezeRotation", &Rigidbody::freezeRotation);
    r.field("freezePositionX", &Rigidbody::freezePositionX);
    r.field("freezePositionY", &Rigidbody::freezePositionY);
    r.field("freezePositionZ", &Rigidbody::freezePositionZ);
    r.field("freezeRotationX", &Rigidbody::freezeRotationX);
    r.field("freezeRotationY", &Rigidbody::freezeRotationY);
    r.field("freezeRotationZ", &Rigidbody::freezeRotationZ);
    // Registered through getter and setter rather than as a plain field, so a reflected write is
    // checked and reaches the live body.
    r.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
    r.property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
    r.method("wakeUp", &Rigidbody::wakeUp);
    r.method("sleep", &Rigidbody::sleep);
    r.method("isSleeping", &Rigidbody::isSleeping);
}

Rigidbody::~Rigidbody() = default;

namespace {
// Null covers no handle, no body and a body outside the world, so callers need one test. The
// pointer is borrowed; the handle keeps ownership.
btRigidBody* live(BodyHandle* h) { return h && h->body && h->inWorld ? h->body.get() : nullptr; }

bool refuse(const Rigidbody& rb, const char* what, const glm::vec3& v) {
    if (finite(v)) return false;
    Log::instance().error(std::string("Rigidbody on '") + rb.gameObject().path() + "': " + what +
                          " is not a number; refused");
    return true;
}
}  // namespace

glm::vec3 Rigidbody::velocity() const {
    if (auto* b = live(handle_)) return toGlm(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (refuse(*this, "a velocity", v)) return;
    // Cached even when a body is live; on a kinematic body the cache is all that changes.
    velocity_ = v;
    if (auto* b = live(handle_)) {
        if (b->isKinematicObject()) return;
        b->setLinearVelocity(toBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, so it is activated explicitly.
        b->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (auto* b = live(handle_)) return toGlm(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (refuse(*this, "an angular velocity", w)) return;
    angularVelocity_ = w;
    if (auto* b = live(handle_)) {
        if (b->isKinematicObject()) return;
        b->setAngularVelocity(toBt(w));
        b->activate(true);
    }
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (refuse(*this, "a force", force)) return;
    btRigidBody* b = live(handle_);
    // Bullet gives immovable bodies an inverse mass of 0; returning here also keeps the division
    // below valid.
    if (!b || b->isKinematicObject() || b->getInvMass() == 0) return;
    btVector3 f = toBt(force);
    // With mass 2 the inverse is 0.5 and m is 2, so an Acceleration of 3 is applied as a force of
    // 6, which Bullet divides by the mass to get 3 again.
    const btScalar m = 1.0f / b->getInvMass();
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * m); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        // Bullet's apply calls multiply by the linear factor themselves but setLinearVelocity does
        // not, so it is done here; an axis with factor 0 keeps its speed.
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (refuse(*this, "a force", force) || refuse(*this, "a force's position", worldPoint)) return;
    btRigidBody* b = live(handle_);
    if (!b || b->isKinematicObject() || b->getInvMass() == 0) return;
    // Bullet wants the point relative to the centre of mass: point (1, 2, 0) with centre (1, 0, 0)
    // gives (0, 2, 0). This arm is what turns part of the push into spin.
    btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    btVector3 f = toBt(force);
    const btScalar m = 1.0f / b->getInvMass();
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * m, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(f * m, rel); break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (refuse(*this, "a torque", torque)) return;
    btRigidBody* b = live(handle_);
    if (!b || b->isKinematicObject() || b->getInvMass() == 0) return;
    btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        // Bullet multiplies a torque by the inverse inertia, so multiplying by the inertia first
        // makes the result independent of mass and shape.
        case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    b->activate(true);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = live(handle_);
    // A body that is merely slow, or waiting to be put to sleep, does not count.
    return b && !b->isKinematicObject() && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (auto* b = live(handle_)) b->activate(true);
}

void Rigidbody::sleep() {
    btRigidBody* b = live(handle_);
    if (!b || b->isKinematicObject()) return;
    // Both velocities are cleared first, so the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::movePosition(const glm::vec3& position) {
    if (refuse(*this, "a position", position) || !handle_) return;
    // Only the latest request is kept: a second call before it is consumed overwrites the first.
    // Without a handle the request is dropped.
    handle_->hasMovePos = true;
    handle_->movePos = position;
}

void Rigidbody::moveRotation(const glm::quat& rotation) {
    if (!finite(rotation)) {
        Log::instance().error("Rigidbody on '" + gameObject().path() + "': a rotation is not a number; refused");
        return;
    }
    if (!handle_) return;
    handle_->hasMoveRot = true;
    // finite() has already refused near-zero quaternions, so this never divides by a zero length.
    handle_->moveRot = glm::normalize(rotation);
}

void Rigidbody::onEnable() { engine().system<PhysicsWorld>().add(*this); }

void Rigidbody::onDisable() {
    // Looked up without requiring it, since the physics system may already be gone.
    if (auto* w = engine().findSystem<PhysicsWorld>()) w->remove(*this);
}

}  // namespace dusk
