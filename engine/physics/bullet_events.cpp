// Trigger and contact callbacks: found after each step, sent once everything is found, so a
// handler that moves or destroys things cannot disturb the search.
#include "engine/physics/detail/bullet_world.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/collision_exit.h"

#include <algorithm>
#include <cstring>

namespace dusk {

namespace {
const Owner* ownerOf(const btCollisionObject* o) { return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr; }

// Whether the thing a Bullet object stands for can move: bodies and the capsule.
bool moves(const btCollisionObject* o) {
    const Owner* w = ownerOf(o);
    return w && (w->body || (w->collider && w->collider->moves));
}

// Asks Bullet what touches a trigger, but runs the contact test only against objects that
// moved since the trigger's memo of them: a trigger in a room of sleeping furniture costs a
// walk of the broadphase, not a penetration test per piece each step. What a remembered test
// found is replayed at the very point of the walk the test would have run, so the colliders
// come in the same order either way.
// The very same pose, bit for bit (the unused fourth lane of Bullet's vectors left out).
bool samePoseBits(const btTransform& a, const btTransform& b) {
    auto same = [](const btVector3& x, const btVector3& y) { return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(btScalar)) == 0; };
    return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) &&
           same(a.getBasis()[1], b.getBasis()[1]) && same(a.getBasis()[2], b.getBasis()[2]);
}

struct TriggerCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl& w;
    const btCollisionObject* self;
    Collider* trigger;
    bool selfMoves;
    std::vector<Collider*>& found;
    std::vector<TriggerMemo>& memo;
    mutable TriggerMemo* recording = nullptr;  // the memo the running test writes to

    TriggerCallback(const PhysicsWorld::Impl& world, const btCollisionObject* s, Collider* t, bool m,
                    std::vector<Collider*>& out, std::vector<TriggerMemo>& remembered)
        : w(world), self(s), trigger(t), selfMoves(m), found(out), memo(remembered) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A trigger and a wall that both stand still never make a pair: no need to test them.
        recording = nullptr;
        if (!(o != self && ownerOf(o) && !PhysicsWorld::Impl::isTriggerObject(o) && (selfMoves || moves(o)))) return false;
        // A body without colliders of its own (a bone carrying only trigger volumes) stands
        // for no collider: whatever it touched would be dropped.
        if (const BodyHandle* body = ownerOf(o)->body; body && body->children.empty()) return false;
        TriggerMemo* m = nullptr;
        for (TriggerMemo& e : memo)
            if (e.other == o) m = &e;
        if (!m) m = &memo.emplace_back();
        if (m->other == o && samePoseBits(m->selfPose, self->getWorldTransform()) &&
            samePoseBits(m->otherPose, o->getWorldTransform())) {
            for (Collider* c : m->hits) accept(c);
            return false;
        }
        m->other = o;
        m->selfPose = self->getWorldTransform();
        m->otherPose = o->getWorldTransform();
        m->hits.clear();
        recording = m;
        return true;
    }
    void accept(Collider* c) const {
        if (!c || w.ignoring(trigger, c)) return;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (cp.getDistance() > 1e-4f) return 0;
        const bool selfIsA = a->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
        int index = selfIsA ? indexB : indexA;
        if (other->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) index = -1;
        Collider* c = PhysicsWorld::Impl::colliderOf(other, index);
        if (recording) recording->hits.push_back(c);
        accept(c);
        return 0;
    }
};

glm::vec3 velocityOf(const PhysicsWorld::Impl& w, const btCollisionObject* o, const Collider* c) {
    const Owner* own = ownerOf(o);
    if (own && own->body && own->body->preStepAt == w.stepCount) return own->body->preStepVelocity;
    if (auto* rb = btRigidBody::upcast(o)) return toGlm(rb->getLinearVelocity());
    if (own && own->collider && own->collider->isController) return static_cast<const CharacterController*>(c)->velocity();
    return glm::vec3(0.0f);
}
}  // namespace

void PhysicsWorld::Impl::detectTriggers() {
    const std::uint64_t step = stepCount;
    for (ColliderHandle* h : triggers) {
        Collider* c = h->collider;
        if (!c->isTrigger || !h->object || !h->inWorld) continue;
        found.clear();
        const bool selfMoves = h->moves;
        if (h->memoEpoch != shapeEpoch) {
            h->memo.clear();
            h->memoEpoch = shapeEpoch;
        }
        TriggerCallback cb(*this, h->object.get(), c, selfMoves, found, h->memo);
        world.contactTest(h->object.get(), cb);
        for (Collider* other : found) {
            if (!selfMoves && !(other->handle() && other->handle()->moves)) continue;
            auto kind = triggerPairs.touch(c, other, step) ? PendingEvent::TriggerEnter : PendingEvent::TriggerStay;
            events.push_back({kind, c, other, {}});
            events.push_back({kind, other, c, {}});
        }
    }
    triggerPairs.sweep(step, [](const btCollisionObject*, const btCollisionObject*) { return false; }, [&](Collider* a, Collider* b) {
        events.push_back({PendingEvent::TriggerExit, a, b, {}});
        events.push_back({PendingEvent::TriggerExit, b, a, {}});
    });
}

void PhysicsWorld::Impl::detectContacts() {
    const std::uint64_t step = stepCount;
    // A pair of things that both slept as the step began was not looked at by Bullet in it:
    // its contacts are as the last walk found them, so it is neither walked nor let go.
    const bool wide = wideContactWalk;
    wideContactWalk = false;
    auto slept = [wide](const btCollisionObject* o) { return !wide && o && o->getUserIndex2() == 1; };
    // Unless every pair must be looked at, only those the step met: the others slept on
    // both sides and would be passed over below.
    const std::vector<btPersistentManifold*>* met = wide ? nullptr : &dispatcher.manifoldsMet();
    const int n = met ? static_cast<int>(met->size()) : dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = met ? (*met)[i] : dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (slept(a) && slept(b)) continue;
        if (isTriggerObject(a) || isTriggerObject(b) || ignoring(a, b)) continue;
        int touching = -1;
        for (int k = 0; k < m->getNumContacts() && touching < 0; ++k)
            if (m->getContactPoint(k).getDistance() <= 0.01f) touching = k;
        if (touching < 0) continue;
        const btManifoldPoint& first = m->getContactPoint(touching);
        auto childOf = [](const btCollisionObject* o, int index) {
            return o->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ? index : -1;
        };
        Collider* ca = colliderOf(a, childOf(a, first.m_index0));
        Collider* cb = colliderOf(b, childOf(b, first.m_index1));
        if (!ca || !cb || ca == cb) continue;
        if (!contactPairs.touch(ca, cb, step, a, b)) continue;
        const glm::vec3 va = velocityOf(*this, a, ca), vb = velocityOf(*this, b, cb);
        Collision toA, toB;
        toA.collider = cb;
        toA.gameObject = &cb->gameObject();
        toA.rigidbody = cb->attachedRigidbody();
        toA.relativeVelocity = va - vb;
        toB.collider = ca;
        toB.gameObject = &ca->gameObject();
        toB.rigidbody = ca->attachedRigidbody();
        toB.relativeVelocity = vb - va;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > 0.01f) continue;
            // Bullet's normal points from b toward a.
            toA.contacts.push_back({toGlm(p.getPositionWorldOnA()), toGlm(p.m_normalWorldOnB), p.getDistance()});
            toB.contacts.push_back({toGlm(p.getPositionWorldOnB()), -toGlm(p.m_normalWorldOnB), p.getDistance()});
        }
        events.push_back({PendingEvent::CollisionEnter, ca, cb, std::move(toA)});
        events.push_back({PendingEvent::CollisionEnter, cb, ca, std::move(toB)});
    }
    contactPairs.sweep(step, [&](const btCollisionObject* a, const btCollisionObject* b) { return slept(a) && slept(b); },
                       [&](Collider* a, Collider* b) {
        auto side = [](Collider* other) {
            Collision c;
            c.collider = other;
            c.gameObject = &other->gameObject();
            c.rigidbody = other->attachedRigidbody();
            return c;
        };
        events.push_back({PendingEvent::CollisionExit, a, b, side(b)});
        events.push_back({PendingEvent::CollisionExit, b, a, side(a)});
    });
}

namespace {
// The collider's object, then the body's object when the collider sits on a child of it.
// The components are copied first, as a handler may add or remove some; the copy goes into
// `scratch`, which keeps its memory from event to event, and is emptied at once so that a
// component destroyed meanwhile is not kept alive by it.
template <class F>
void eachReceiver(Collider& c, std::vector<std::shared_ptr<Component>>& scratch, F&& f) {
    GameObject* objects[2] = {&c.gameObject(), nullptr};
    if (Rigidbody* rb = c.attachedRigidbody())
        if (&rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    for (GameObject* o : objects) {
        if (!o || !o->activeInHierarchy()) continue;
        scratch.assign(o->components().begin(), o->components().end());
        for (auto& comp : scratch)
            if (comp->isActiveAndEnabled()) f(*comp);
        scratch.clear();
    }
}
}  // namespace

void PhysicsWorld::Impl::dispatchEvents() {
    // The events found go out from a second list, so that what handlers cause lands in the
    // first; the two lists trade places each step and keep their memory.
    dispatching.swap(events);
    events.clear();
    for (auto& e : dispatching) {
        Collider* receiver = e.receiver.get();
        if (!receiver || !e.other.get()) continue;
        eachReceiver(*receiver, receivers, [&](Component& comp) {
            Collider* other = e.other.get();
            if (!other) return;
            switch (e.kind) {
                case PendingEvent::TriggerEnter:
                    engine.guarded(comp, "onTriggerEnter", [&] { comp.onTriggerEnter(*other); });
                    break;
                case PendingEvent::TriggerStay:
                    engine.guarded(comp, "onTriggerStay", [&] { comp.onTriggerStay(*other); });
                    break;
                case PendingEvent::TriggerExit:
                    engine.guarded(comp, "onTriggerExit", [&] { comp.onTriggerExit(*other); });
                    break;
                case PendingEvent::CollisionEnter:
                    engine.guarded(comp, "onCollisionEnter", [&] { comp.onCollisionEnter(e.collision); });
                    break;
                case PendingEvent::CollisionExit:
                    if (auto* r = dynamic_cast<CollisionExitReceiver*>(&comp))
                        engine.guarded(comp, "onCollisionExit", [&] { r->onCollisionExit(e.collision); });
                    break;
            }
        });
    }
    dispatching.clear();  // lets go of the colliders the events name
}

void PhysicsWorld::Impl::dispatchHits(CharacterController& cc, const std::vector<ControllerColliderHit>& hits) {
    std::vector<Ref<Collider>> keep;
    for (auto& h : hits) keep.emplace_back(h.collider);
    GameObject& o = cc.gameObject();
    for (size_t i = 0; i < hits.size(); ++i) {
        if (!keep[i] || !o.activeInHierarchy()) continue;
        auto comps = o.components();
        for (auto& comp : comps)
            if (comp->isActiveAndEnabled() && keep[i])
                engine.guarded(*comp, "onControllerColliderHit", [&] { comp->onControllerColliderHit(hits[i]); });
    }
}

}  // namespace dusk
