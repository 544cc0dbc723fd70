/*
 * Runs the fixed step and keeps the register of colliders, bodies and joints that the Bullet side
 * works from. Adding a component makes its handle, lists it and sets structureDirty, but builds
 * nothing in Bullet yet. Removing one first cuts what still points at the handle, then frees it.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/bullet_world.h"

namespace dusk {

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep(float dt) {
    Impl& w = *impl_;
    w.sync();
    w.beforeStep(dt);
    // Emptied right before the step, so what manifoldsMet() gives afterwards comes from this step
    // alone.
    w.dispatcher.forgetMet();
    // Zero substeps makes Bullet advance once by exactly dt, with no time saved up or interpolated
    // between steps.
    w.world.stepSimulation(dt, 0);
    w.holdJoints();
    w.writeBack();
    w.detectTriggers();
    w.detectContacts();
    w.dispatchEvents();
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!finite(g)) {
        Log::instance().error("Physics: a gravity that is not a number was refused");
        return;
    }
    impl_->world.setGravity(toBt(g));
    // Noting the opposite of the wanted flag makes every body look changed: one with useGravity
    // true is recorded as false.
    for (BodyHandle* b : impl_->bodyList) b->gravity = !b->rb->useGravity;  // re-applied at the next step
}

void PhysicsWorld::syncTransforms() { impl_->sync(); }

void PhysicsWorld::add(Collider& c) {
    if (impl_->colliders.count(&c)) return;
    auto h = std::make_unique<ColliderHandle>();
    h->collider = &c;
    h->transform = &c.transform();
    h->owner.collider = h.get();
    h->isController = dynamic_cast<CharacterController*>(&c) != nullptr;
    c.handle_ = h.get();
    Impl::enlist(impl_->colliderList, *h);
    impl_->watches.emplace_back();
    impl_->colliders.emplace(&c, std::move(h));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
    auto it = impl_->colliders.find(&c);
    if (it == impl_->colliders.end()) return;
    impl_->detachCollider(*it->second);
    impl_->dropPairsOf(&c);
    std::erase_if(impl_->events, [&](const PendingEvent& e) { return e.receiver == &c || e.other == &c; });
    // The watch moves with its collider, as unlist moves the last one into the gap.
    impl_->watches[it->second->listIndex] = impl_->watches.back();
    impl_->watches.pop_back();
    // Mirrors the watch swap: removing index 1 of 4 brings entry 3 to index 1 in both lists.
    Impl::unlist(impl_->colliderList, *it->second);
    impl_->colliders.erase(it);
    c.handle_ = nullptr;
    impl_->structureDirty = true;
}

// remove() leaves ignored pairs alone, so a collider added again still ignores the same ones. They
// are keyed by address, so a pair left here would apply to a new collider at that address.
void PhysicsWorld::forget(Collider& c) {
    std::erase_if(impl_->ignored, [&](auto& p) { return p.first == &c || p.second == &c; });
}

void PhysicsWorld::add(Rigidbody& b) {
    if (impl_->bodies.count(&b)) return;
    auto h = std::make_unique<BodyHandle>();
    h->rb = &b;
    h->transform = &b.transform();
    h->owner.body = h.get();
    b.handle_ = h.get();
    Impl::enlist(impl_->bodyList, *h);
    impl_->bodies.emplace(&b, std::move(h));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
    auto it = impl_->bodies.find(&b);
    if (it == impl_->bodies.end()) return;
    BodyHandle& h = *it->second;
    // The constraints refer to the Bullet body, so they go first. A body not built yet is null,
    // and the check keeps it from matching joints whose bodyA or bodyB is null.
    for (JointHandle* j : impl_->jointList)
        if (h.body && (j->bodyA == h.body.get() || j->bodyB == h.body.get())) impl_->dropJoint(*j);
    // Saved while the Bullet body still exists, so the component keeps the motion it had when it
    // left.
    if (h.body && h.inWorld && !h.kinematic) {
        b.velocity_ = toGlm(h.body->getLinearVelocity());
        b.angularVelocity_ = toGlm(h.body->getAngularVelocity());
    }
    for (ColliderHandle* c : h.children) {
        c->body = nullptr;
        c->childIndex = -1;
    }
    impl_->removeFromWorld(h);
    b.handle_ = nullptr;
    Impl::unlist(impl_->bodyList, h);
    impl_->bodies.erase(it);
    impl_->structureDirty = true;
}

void PhysicsWorld::add(HingeJoint& j) {
    if (impl_->joints.count(&j)) return;
    auto h = std::make_unique<JointHandle>();
    h->joint = &j;
    j.handle_ = h.get();
    Impl::enlist(impl_->jointList, *h);
    impl_->joints.emplace(&j, std::move(h));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(HingeJoint& j) {
    auto it = impl_->joints.find(&j);
    if (it == impl_->joints.end()) return;
    impl_->dropJoint(*it->second);
    j.handle_ = nullptr;
    Impl::unlist(impl_->jointList, *it->second);
    impl_->joints.erase(it);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    const Collider* pa = &a;
    const Collider* pb = &b;
    // Lower address first, so (a, b) and (b, a) share one entry.
    std::pair<const Collider*, const Collider*> key = pa < pb ? std::make_pair(pa, pb) : std::make_pair(pb, pa);
    if (ignore) impl_->ignored.insert(key);
    else impl_->ignored.erase(key);
    // Pairs already touching come apart (or together) from the next step.
    for (BodyHandle* m : impl_->bodyList)
        if (m->body) m->body->activate(true);
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const { return impl_->ignoring(&a, &b); }

CollisionFlags PhysicsWorld::move(CharacterController& cc, const glm::vec3& delta) { return impl_->move(cc, delta); }

}  // namespace dusk
