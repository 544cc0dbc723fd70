// Keeping Bullet's objects in step with the engine's components.
#include "engine/physics/detail/bullet_world.h"

#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/shapes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace dusk {

namespace {
btTransform poseOf(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(glm::normalize(q)), toBt(p)); }

bool samePose(const glm::vec3& p, const glm::quat& q, const glm::vec3& p2, const glm::quat& q2) {
    return glm::all(glm::lessThanEqual(glm::abs(p - p2), glm::vec3(1e-5f))) && std::abs(glm::dot(q, q2)) > 1.0f - 1e-7f;
}

bool joinsBody(const ColliderHandle& h) {
    const ShapeKind k = h.key.desc.kind;
    return !h.collider->isTrigger && !h.isController && k != ShapeKind::Mesh && k != ShapeKind::Plane;
}
}  // namespace

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only what is awake moves; whatever we move ourselves gets its box updated as it moves.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    for (JointHandle* j : jointList) {
        dropJoint(*j);
        j->joint->handle_ = nullptr;
    }
    for (BodyHandle* b : bodyList) {
        removeFromWorld(*b);
        b->rb->handle_ = nullptr;
    }
    for (ColliderHandle* h : colliderList) {
        removeFromWorld(*h);
        h->collider->handle_ = nullptr;
    }
}

bool PairBook::touch(Collider* a, Collider* b, std::uint64_t step, const btCollisionObject* oa,
                     const btCollisionObject* ob) {
    auto [it, added] = index_.try_emplace(key(a, b), 0);
    if (!added) {
        Slot& s = slots_[it->second];
        s.seen = step;
        s.oa = oa;
        s.ob = ob;
        return false;
    }
    size_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = slots_.size();
        slots_.emplace_back();
    }
    slots_[i] = {a, b, step, oa, ob};
    it->second = i;
    return true;
}

void PairBook::free(size_t i) {
    index_.erase(key(slots_[i].a, slots_[i].b));
    slots_[i] = {};
    free_.push_back(i);
}

void PairBook::dropPairsOf(const Collider* c) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].a && (slots_[i].a == c || slots_[i].b == c)) free(i);
}

bool PhysicsWorld::Impl::report(std::string& last, const std::string& problem, const GameObject& o) {
    if (problem == last) return false;
    last = problem;
    if (!problem.empty()) Log::instance().error("Physics: '" + o.path() + "': " + problem);
    return true;
}

void PhysicsWorld::Impl::removeFromWorld(ColliderHandle& h) {
    ++shapeEpoch;
    if (h.object && h.object->getBroadphaseHandle()) {
        world.removeCollisionObject(h.object.get());
        wideContactWalk = true;
    }
    h.inWorld = false;
}

void PhysicsWorld::Impl::removeFromWorld(BodyHandle& b) {
    ++shapeEpoch;
    if (b.body && b.inWorld) {
        world.removeRigidBody(b.body.get());
        wideContactWalk = true;
    }
    b.inWorld = false;
}

void PhysicsWorld::Impl::addToWorld(BodyHandle& b) {
    if (!b.body || b.inWorld) return;
    const bool kin = b.kinematic;
    b.group = kin ? kGroupKinematic : kGroupDynamic;
    int mask = kin ? kGroupDynamic : (kGroupDynamic | kGroupStatic | kGroupKinematic);
    if (b.children.empty()) mask = 0;  // a body without colliders touches nothing
    world.addRigidBody(b.body.get(), b.group, mask);
    b.inWorld = true;
}

void PhysicsWorld::Impl::dropPairsOf(const Collider* c) {
    triggerPairs.dropPairsOf(c);
    contactPairs.dropPairsOf(c);
}

void PhysicsWorld::Impl::dropJoint(JointHandle& j) {
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.bodyA = j.bodyB = nullptr;
}

void PhysicsWorld::Impl::detachCollider(ColliderHandle& h) {
    ++shapeEpoch;
    if (h.body) {
        // The compound must not keep a shape this collider is about to drop.
        if (h.body->compound && h.childIndex >= 0 && h.built.shape) h.body->compound->removeChildShape(h.built.shape.get());
        if (h.body->body && h.built.shape && h.body->body->getCollisionShape() == h.built.shape.get())
            h.body->retired.push_back(std::move(h.built));
        std::erase(h.body->children, &h);
        h.body->dirty = true;
        h.body = nullptr;
        h.childIndex = -1;
    }
    removeFromWorld(h);
    h.object.reset();
}

// Which body each collider belongs to, after components came, went or changed kind.
void PhysicsWorld::Impl::reconcile() {
    for (JointHandle* j : jointList) j->own = j->joint->getComponent<Rigidbody>();
    for (ColliderHandle* hp : colliderList) {
        ColliderHandle& h = *hp;
        Collider* c = h.collider;
        h.attached = c->attachedRigidbody();
        h.moves = h.attached || h.isController;
        BodyHandle* want = nullptr;
        if (joinsBody(h))
            if (Rigidbody* rb = h.attached) {
                auto it = bodies.find(rb);
                if (it != bodies.end()) want = it->second.get();
            }
        if (want == h.body && (want || h.object)) continue;
        detachCollider(h);
        if (want) {
            want->children.push_back(&h);
            want->dirty = true;
            h.body = want;
        } else {
            rebuildCollider(h);
        }
    }
    structureDirty = false;
}

void PhysicsWorld::Impl::rebuildCollider(ColliderHandle& h) {
    h.builtAt = syncCount;
    removeFromWorld(h);
    h.object.reset();
    h.valid = false;
    Collider& c = *h.collider;
    const std::string problem = c.problem();
    report(h.reported, problem.empty() ? "" : problem + "; the collider is left out", c.gameObject());
    if (!problem.empty()) return;
    buildShape(h.key, h.built);
    h.valid = true;
    h.object = std::make_unique<btCollisionObject>();
    h.object->setCollisionShape(h.built.shape.get());
    h.object->setUserPointer(&h.owner);
    h.placedPos = glm::vec3(std::nanf(""));
    placeCollider(h);
}

void PhysicsWorld::Impl::placeCollider(ColliderHandle& h) {
    if (!h.object) return;
    Transform& t = h.collider->transform();
    const bool inWorld = h.object->getBroadphaseHandle() != nullptr;
    if (inWorld && t.changes() == h.placedChanges) return;
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    h.placedChanges = t.changes();
    if (inWorld && p == h.placedPos && q == h.placedRot) return;
    if (!finite(p) || !finite(q)) {
        report(h.reported, "its position or rotation is not a number; left out of physics", h.collider->gameObject());
        removeFromWorld(h);
        h.placedPos = glm::vec3(std::nanf(""));
        return;
    }
    if (!h.reported.empty()) report(h.reported, "", h.collider->gameObject());
    h.placedPos = p;
    h.placedRot = q;
    h.object->setWorldTransform(poseOf(p, q) * h.built.offset);
    if (!inWorld) {
        int group = kGroupStatic, mask = kGroupDynamic, flags = btCollisionObject::CF_STATIC_OBJECT;
        if (h.collider->isTrigger) {
            group = kGroupTrigger;
            mask = 0;
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        } else if (h.isController) {
            group = kGroupKinematic;
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        h.object->setCollisionFlags(flags);
        world.addCollisionObject(h.object.get(), group, mask);
        h.inWorld = true;
        // Still things never wake: marked once as asleep at the start of every step.
        h.object->setUserIndex2(h.isController ? 0 : 1);
        // Things that never move by themselves sleep: a sleeping box resting on them is not
        // tested against them again until it wakes. The capsule moves itself and stays awake.
        if (!h.isController) h.object->setActivationState(ISLAND_SLEEPING);
    } else {
        world.updateSingleAabb(h.object.get());
        wideContactWalk = true;
    }
}

void PhysicsWorld::Impl::rebuildBody(BodyHandle& b) {
    for (JointHandle* j : jointList)
        if (j->bodyA == b.body.get() || j->bodyB == b.body.get()) dropJoint(*j);
    // A kinematic body's speed is only what Bullet measured of its moves: rebuilt as a
    // loose body (a ragdoll's bones let go), it starts from rest.
    glm::vec3 v(0.0f), w(0.0f);
    if (!b.kinematic) v = b.rb->velocity(), w = b.rb->angularVelocity();
    removeFromWorld(b);
    b.body.reset();
    b.motion.reset();
    b.compound.reset();
    b.placeholder.reset();
    b.retired.clear();
    b.dirty = false;

    Transform& t = *b.transform;
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (!finite(p) || !finite(q)) {
        report(b.reported, "its position or rotation is not a number; left out of physics", b.rb->gameObject());
        b.dirty = true;  // try again once it is fixed
        return;
    }
    report(b.reported, "", b.rb->gameObject());
    const btTransform bodyPose = poseOf(p, q);
    b.compound = std::make_unique<btCompoundShape>();
    int index = 0;
    btCollisionShape* lone = nullptr;  // the one child, when it sits at the body's own pose
    for (ColliderHandle* h : b.children) {
        h->childIndex = -1;
        h->valid = false;
        Collider& c = *h->collider;
        const std::string problem = c.problem();
        report(h->reported, problem.empty() ? "" : problem + "; the collider is left out", c.gameObject());
        if (!problem.empty()) continue;
        Transform& ct = c.transform();
        if (!finite(ct.position()) || !finite(ct.rotation())) {
            report(h->reported, "its position or rotation is not a number; left out of physics", c.gameObject());
            continue;
        }
        buildShape(h->key, h->built);
        btTransform local = bodyPose.inverse() * poseOf(ct.position(), ct.rotation()) * h->built.offset;
        b.compound->addChildShape(local, h->built.shape.get());
        h->childIndex = index++;
        h->valid = true;
        const bool atBody = local.getOrigin().length2() < 1e-10f &&
                            std::abs(local.getRotation().getW()) > 1.0f - 1e-7f;
        lone = index == 1 && atBody ? h->built.shape.get() : nullptr;
    }
    btCollisionShape* shape = b.compound.get();
    if (index == 1 && lone) {
        // One shape at the body's pose needs no compound around it (and Bullet then uses
        // the direct shape-to-shape tests).
        b.compound.reset();
        shape = lone;
    }
    if (index == 0) {
        b.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = b.placeholder.get();
    }
    b.motion = std::make_unique<btDefaultMotionState>(bodyPose);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, b.motion.get(), shape, btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.owner);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (index == 0) b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    b.mass = -1.0f;  // forces applyBodyFields to set mass, kind and filters
    b.linearFactor = b.angularFactor = glm::vec3(-1.0f);
    b.written = false;
    applyBodyFields(b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(toBt(v) * b.body->getLinearFactor());
        b.body->setAngularVelocity(toBt(w) * b.body->getAngularFactor());
    }
}

void PhysicsWorld::Impl::applyBodyFields(BodyHandle& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    float mass = b.mass > 0 ? b.mass : 1.0f;
    if (std::isfinite(rb.mass) && rb.mass > 0) {
        mass = rb.mass;
        if (b.reported.rfind("its mass", 0) == 0) report(b.reported, "", rb.gameObject());
    } else {
        report(b.reported, "its mass must be a number above zero; the last good mass is kept", rb.gameObject());
    }
    if (mass != b.mass || rb.isKinematic != b.kinematic || !b.inWorld) {
        removeFromWorld(b);
        const bool lettingGo = b.kinematic && !rb.isKinematic;
        b.mass = mass;
        b.kinematic = rb.isKinematic;
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet keeps the speed it measured from a kinematic body's moves. Let go, the
            // body starts from rest: a ragdoll drops where it was struck instead of flying on
            // with the walk that carried its bones.
            if (lettingGo) {
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            }
            btVector3 inertia(0, 0, 0);
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        body.updateInertiaTensor();
        addToWorld(b);
    }
    if (rb.useGravity != b.gravity || b.linearFactor.x < 0) {
        b.gravity = rb.useGravity;
        body.setGravity(b.gravity ? world.getGravity() : btVector3(0, 0, 0));
        body.activate(true);
    }
    glm::vec3 lin(rb.freezePositionX ? 0.f : 1.f, rb.freezePositionY ? 0.f : 1.f, rb.freezePositionZ ? 0.f : 1.f);
    glm::vec3 ang(rb.freezeRotationX ? 0.f : 1.f, rb.freezeRotationY ? 0.f : 1.f, rb.freezeRotationZ ? 0.f : 1.f);
    if (rb.freezeRotation) ang = glm::vec3(0.0f);
    if (lin != b.linearFactor) {
        b.linearFactor = lin;
        body.setLinearFactor(toBt(lin));
        body.setLinearVelocity(body.getLinearVelocity() * toBt(lin));
    }
    if (ang != b.angularFactor) {
        b.angularFactor = ang;
        body.setAngularFactor(toBt(ang));
        body.setAngularVelocity(body.getAngularVelocity() * toBt(ang));
        body.activate(true);
    }
}

void PhysicsWorld::Impl::placeBody(BodyHandle& b) {
    if (!b.body) return;
    Transform& t = *b.transform;
    // Untouched since physics wrote it: nothing to do.
    if (!b.kinematic && b.written && t.changes() == b.writtenChanges) return;
    if (b.kinematic) {
        if (b.hasMovePos) t.setPosition(b.movePos);
        if (b.hasMoveRot) t.setRotation(b.moveRot);
    }
    b.hasMovePos = b.hasMoveRot = false;
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (!finite(p) || !finite(q)) {
        report(b.reported, "its position or rotation is not a number; the body stays where it was", b.rb->gameObject());
        return;
    }
    if (b.reported.rfind("its position", 0) == 0) report(b.reported, "", b.rb->gameObject());
    if (b.kinematic) {
        btTransform pose = poseOf(p, q);
        b.motion->setWorldTransform(pose);
        b.body->setWorldTransform(pose);
        world.updateSingleAabb(b.body.get());
        return;
    }
    if (b.written && samePose(p, q, b.writtenPos, b.writtenRot)) return;
    // Moved by the game since the last step: a teleport.
    btTransform pose = poseOf(p, q);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.motion->setWorldTransform(pose);
    b.body->activate(true);
    world.updateSingleAabb(b.body.get());
    b.writtenPos = p;
    b.writtenRot = q;
    b.writtenChanges = t.changes();
    b.written = true;
}

void PhysicsWorld::Impl::syncJoint(JointHandle& j) {
    HingeJoint& hj = *j.joint;
    Rigidbody* own = j.own;  // refreshed whenever bodies came or went, so it is alive
    BodyHandle* a = own ? own->handle_ : nullptr;
    if (!a || !a->body || !a->inWorld) {
        dropJoint(j);
        report(j.reported, a ? "the hinge's Rigidbody is not in the world" : "a hinge needs a Rigidbody on the same object",
               hj.gameObject());
        return;
    }
    BodyHandle* b = nullptr;
    if (Rigidbody* other = hj.connectedBody.get()) {
        BodyHandle* ob = other->handle_;
        b = ob && ob->body && ob->inWorld ? ob : nullptr;
        if (!b || other == own) {
            dropJoint(j);
            report(j.reported, other == own ? "a hinge cannot connect its body to itself"
                                            : "the hinge's connected body is not in the world",
                   hj.gameObject());
            return;
        }
    }
    if (j.constraint && (j.bodyA != a->body.get() || j.bodyB != (b ? b->body.get() : nullptr))) dropJoint(j);
    if (!j.constraint) {
        if (!finite(hj.anchor) || !finite(hj.axis) || glm::length(hj.axis) < 1e-6f) {
            report(j.reported, "a hinge's anchor must be a number and its axis not zero", hj.gameObject());
            return;
        }
        const glm::vec3 scale = hj.transform().lossyScale();
        btVector3 axisA = toBt(glm::normalize(hj.axis));
        btVector3 across, up;
        btPlaneSpace1(axisA, across, up);
        btTransform frameA;
        frameA.setOrigin(toBt(hj.anchor * scale));
        frameA.getBasis().setValue(across.x(), up.x(), axisA.x(), across.y(), up.y(), axisA.y(), across.z(), up.z(),
                                   axisA.z());
        // Both frames are taken from the pose the joint is made in, so that pose is angle 0
        // whichever way the body is turned about the axis (pivot-and-axis frames would put
        // the zero wherever the world's axes happen to lie).
        btTransform ta = a->body->getWorldTransform();
        if (b) {
            btTransform frameB = b->body->getWorldTransform().inverse() * ta * frameA;
            j.constraint = std::make_unique<btHingeConstraint>(*a->body, *b->body, frameA, frameB);
        } else {
            // Bullet's world-side frame keeps the body's local axes; it is set afterwards.
            j.constraint = std::make_unique<btHingeConstraint>(*a->body, frameA);
            j.constraint->setFrames(frameA, ta * frameA);
        }
        world.addConstraint(j.constraint.get(), true);
        j.bodyA = a->body.get();
        j.bodyB = b ? b->body.get() : nullptr;
        j.appliedUseMotor = !hj.useMotor;  // counts as a change: the new joint starts awake
    }
    report(j.reported, "", hj.gameObject());
    btHingeConstraint& c = *j.constraint;
    const bool limitsOk = std::isfinite(hj.limits.min) && std::isfinite(hj.limits.max) && hj.limits.min <= hj.limits.max;
    if (hj.useLimits && limitsOk) c.setLimit(glm::radians(hj.limits.min), glm::radians(hj.limits.max), 0.9f, 0.3f, 1.0f);
    else c.setLimit(1.0f, -1.0f);  // lower above upper: free
    const float dt = engine.time().fixedDeltaTime();
    const JointMotor& m = hj.motor;
    bool drive = hj.useMotor && std::isfinite(m.targetVelocity) && std::isfinite(m.force) && m.force > 0;
    if (drive && m.freeSpin) {
        float v = hj.velocity();
        if ((m.targetVelocity >= 0 && v >= m.targetVelocity) || (m.targetVelocity < 0 && v <= m.targetVelocity)) drive = false;
    }
    const bool changed = hj.useMotor != j.appliedUseMotor || hj.useLimits != j.appliedUseLimits ||
                         m.targetVelocity != j.appliedMotor.targetVelocity || m.force != j.appliedMotor.force ||
                         m.freeSpin != j.appliedMotor.freeSpin || hj.limits.min != j.appliedLimits.min ||
                         hj.limits.max != j.appliedLimits.max;
    j.appliedUseMotor = hj.useMotor;
    j.appliedUseLimits = hj.useLimits;
    j.appliedMotor = m;
    j.appliedLimits = hj.limits;
    if (drive) {
        c.enableAngularMotor(true, glm::radians(m.targetVelocity), m.force * dt);
        // A motor pressing its door against the limit it drives toward (or holding it still)
        // has nothing left to do: the door may sleep. New settings wake it.
        bool done = std::abs(m.targetVelocity) < 1e-3f;
        if (hj.useLimits && limitsOk && !done) {
            const float angle = hj.angle();
            done = (m.targetVelocity > 0 && angle >= hj.limits.max - 1.0f) ||
                   (m.targetVelocity < 0 && angle <= hj.limits.min + 1.0f);
        }
        if (changed || !done) {
            a->body->activate(true);
            if (b) b->body->activate(true);
        }
    } else {
        c.enableAngularMotor(false, 0, 0);
        if (changed) {
            a->body->activate(true);
            if (b) b->body->activate(true);
        }
    }
}

namespace {
// Further than this from its hinge, turned off its axis or past a limit, a hinged body is
// put back. Below it the solver's own (soft) rows are left to do their work.
constexpr float kHingeDrift = 0.01f;                   // metres
constexpr float kHingeSlack = glm::radians(2.0f);      // radians

// The limit nearest to `angle` when it is outside [lo, hi], going round the circle.
float clampToLimits(float angle, float lo, float hi) {
    if (angle >= lo && angle <= hi) return angle;
    return std::abs(btNormalizeAngle(angle - lo)) < std::abs(btNormalizeAngle(angle - hi)) ? lo : hi;
}
}  // namespace

// A strong push from a contact (a door whose hinge-side corner rides on the wall beside it,
// a motor pressing it into that wall) outweighs the hinge's soft rows: the door slides off
// its hinge or swings past its limit, and once past it the limit pulls it the wrong way
// round. After each step such a body is put back on its hinge within its limits, keeping
// only the turn about the axis that does not carry it further out.
void PhysicsWorld::Impl::holdJoints() {
    for (JointHandle* j : jointList) {
        if (!j->constraint) continue;
        btHingeConstraint& c = *j->constraint;
        btRigidBody& a = c.getRigidBodyA();
        btRigidBody& b = c.getRigidBodyB();
        if (!a.isActive() || a.isStaticOrKinematicObject()) continue;
        const btTransform fa = a.getWorldTransform() * c.getFrameOffsetA();
        const btTransform fb = b.getWorldTransform() * c.getFrameOffsetB();
        const float angle = c.getHingeAngle();
        float held = angle;
        const float lo = glm::radians(j->appliedLimits.min), hi = glm::radians(j->appliedLimits.max);
        const bool limited = j->appliedUseLimits && std::isfinite(lo) && std::isfinite(hi) && lo <= hi &&
                             hi - lo < glm::two_pi<float>() - kHingeSlack;
        if (limited) held = clampToLimits(angle, lo, hi);
        const btVector3 axis = fb.getBasis().getColumn(2);
        const bool off = (fa.getOrigin() - fb.getOrigin()).length() > kHingeDrift;
        const bool tilted = fa.getBasis().getColumn(2).dot(axis) < std::cos(kHingeSlack);
        const bool past = std::abs(btNormalizeAngle(angle - held)) > kHingeSlack;
        if (!off && !tilted && !past) continue;
        const btTransform pose = fb * btTransform(btQuaternion(btVector3(0, 0, 1), held)) * c.getFrameOffsetA().inverse();
        // Only the turn about the axis is kept, and none of it that points further out.
        float spin = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
        if (limited && held != angle && (held == hi ? spin > 0 : spin < 0)) spin = 0;
        const btVector3 w = b.getAngularVelocity() + axis * spin;
        const btVector3 pivot = fb.getOrigin();
        const btVector3 v = b.getVelocityInLocalPoint(pivot - b.getCenterOfMassPosition()) +
                            (axis * spin).cross(pose.getOrigin() - pivot);
        a.setWorldTransform(pose);
        a.setInterpolationWorldTransform(pose);
        if (a.getMotionState()) a.getMotionState()->setWorldTransform(pose);
        a.setAngularVelocity(w);
        a.setLinearVelocity(v);
        world.updateSingleAabb(&a);
    }
}

void PhysicsWorld::Impl::sync() {
    ++syncCount;
    std::vector<ColliderHandle*> changed;
    triggers.clear();
    toPlace.clear();
    // One pass over every collider, reading only its transform's change count and its shape
    // fields (the game writes those directly, so they are compared, not notified).
    const size_t count = colliderList.size();
    for (size_t i = 0; i < count; ++i) {
        ColliderHandle& h = *colliderList[i];
        ColliderWatch& w = watches[i];
        Transform& t = *h.transform;
        if (!w.haveKey || t.changes() != w.scaleChanges) {
            t.position();  // brings the matrix up to date, so the next move counts as a change
            w.scale = t.lossyScale();
            w.scaleChanges = t.changes();
        }
        ShapeKey k = shapeKeyOf(*h.collider, w.scale);
        if (!w.haveKey || !(k == w.key)) {
            const bool wasJoining = w.haveKey && joinsBody(h);
            h.key = k;
            w.key = k;
            w.haveKey = true;
            if (h.body) h.body->dirty = true;
            else changed.push_back(&h);
            if (wasJoining != joinsBody(h) || !h.body) structureDirty = true;
        }
        if (h.body) continue;
        if (!h.inWorld || t.changes() != h.placedChanges) toPlace.push_back(&h);
        if (w.key.trigger) triggers.push_back(&h);
    }
    if (structureDirty) reconcile();
    for (ColliderHandle* h : changed)
        if (!h->body && h->builtAt != syncCount) rebuildCollider(*h);
    for (BodyHandle* b : bodyList)
        if (b->dirty) rebuildBody(*b);
    for (ColliderHandle* h : toPlace)
        if (!h->body) placeCollider(*h);
    for (BodyHandle* b : bodyList) {
        if (!b->body) continue;
        applyBodyFields(*b);
        placeBody(*b);
    }
    for (JointHandle* j : jointList) syncJoint(*j);
    syncedFrame = engine.time().frameCount();
}

void PhysicsWorld::Impl::ensureSynced() {
    if (structureDirty || syncedFrame != engine.time().frameCount()) sync();
}

// Drag, and the velocities before the step (a contact's relative velocity is the one the
// bodies met with), for the bodies that are awake; a sleeping body is still.
void PhysicsWorld::Impl::beforeStep(float dt) {
    ++stepCount;
    for (BodyHandle* b : bodyList) {
        if (!b->body || !b->inWorld) continue;
        // Whether it sleeps as the step begins (Bullet leaves a pair of sleepers untouched).
        // Written only when it changes: a big house's sleeping bodies are not dirtied each step.
        const int asleep = b->body->isActive() ? 0 : 1;
        if (b->body->getUserIndex2() != asleep) b->body->setUserIndex2(asleep);
        if (b->kinematic) continue;
        if (!b->body->isActive()) {
            b->preStepVelocity = toGlm(b->body->getLinearVelocity());
            b->preStepAt = stepCount;
            continue;
        }
        const Rigidbody& rb = *b->rb;
        if (rb.drag > 0 && std::isfinite(rb.drag)) b->body->setLinearVelocity(b->body->getLinearVelocity() / (1.0f + rb.drag * dt));
        if (rb.angularDrag > 0 && std::isfinite(rb.angularDrag))
            b->body->setAngularVelocity(b->body->getAngularVelocity() / (1.0f + rb.angularDrag * dt));
        b->preStepVelocity = toGlm(b->body->getLinearVelocity());
        b->preStepAt = stepCount;
    }
}

void PhysicsWorld::Impl::writeBack() {
    for (BodyHandle* b : bodyList) {
        if (!b->body || !b->inWorld || b->kinematic) continue;
        if (!b->body->isActive() && b->written) continue;
        const btTransform& pose = b->body->getWorldTransform();
        glm::vec3 p = toGlm(pose.getOrigin());
        glm::quat q = toGlm(pose.getRotation());
        if (!finite(p) || !finite(q)) {
            // Never hand a broken pose to the game; put the body back where it was.
            report(b->reported, "the simulation diverged; the body was put back", b->rb->gameObject());
            b->body->setLinearVelocity(btVector3(0, 0, 0));
            b->body->setAngularVelocity(btVector3(0, 0, 0));
            b->written = false;
            continue;
        }
        Transform& t = *b->transform;
        t.setPosition(p);
        t.setRotation(q);
        b->writtenPos = t.position();
        b->writtenRot = t.rotation();
        b->writtenChanges = t.changes();
        b->written = true;
    }
}

}  // namespace dusk
