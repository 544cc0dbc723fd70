// Casts and overlaps, in engine terms.
#include "engine/physics/detail/bullet_world.h"

#include "engine/core/log.h"
#include "engine/physics/character_controller.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>

namespace dusk {

namespace {
// Bullet's user pointer is set to the handle's Owner when a collider object or a body is built, so
// the cast relies on no other type being stored there. A null object, or one without an owner such
// as an overlap probe, gives nullptr.
const Owner* ownerOf(const btCollisionObject* o) { return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr; }

// Bullet cannot cast to infinity; this is far beyond any level.
constexpr float kFar = 1e5f;

// Vectors must be fully finite, but the plain floats are only checked for NaN: an infinite
// distance is a fair request, which the casts cut down to kFar. A refusal is logged once per call,
// naming the kind of query, and the caller then returns its empty result.
bool badQuery(const char* what, std::initializer_list<glm::vec3> vs, std::initializer_list<float> fs = {}) {
    bool bad = false;
    for (auto& v : vs) bad = bad || !finite(v);
    for (float f : fs) bad = bad || std::isnan(f);
    if (bad) Log::instance().error(std::string("Physics: a ") + what + " with a value that is not a number was refused");
    return bad;
}
}  // namespace

// The base class holds the near callback as a plain function pointer, so the hook is a static
// method that casts the dispatcher back to reach its members.
FilteringDispatcher::FilteringDispatcher(btCollisionConfiguration* config, const PhysicsWorld::Impl& world)
    : btCollisionDispatcher(config), world_(world) {
    setNearCallback(&FilteringDispatcher::nearCallback);
}

// Runs for each overlapping pair during a step. The default callback goes first because it creates
// the pair's algorithm and fills its manifolds; what is left is noted in met_ for manifoldsMet.
void FilteringDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    // A pair turned down by needsCollision may have no algorithm, and so no manifolds to collect.
    if (!pair.m_algorithm) return;
    // User index 2 is 1 for bodies found asleep in beforeStep and for still colliders placed in
    // the world. It tells how things stood as the step began, whatever Bullet has woken since.
    auto slept = [](const btBroadphaseProxy* p) {
        return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex2() == 1;
    };
    // Two sleepers were left untouched, so their manifolds hold nothing new. A sleeping crate on a
    // floor (1 and 1) is skipped, while a rolling ball on that floor (0 and 1) is collected.
    if (slept(pair.m_pProxy0) && slept(pair.m_pProxy1)) return;
    auto& self = static_cast<FilteringDispatcher&>(dispatcher);
    // resize(0) keeps the array's memory, so the scratch buffer is reused from pair to pair.
    self.scratch_.resize(0);
    pair.m_algorithm->getAllContactManifolds(self.scratch_);
    for (int i = 0; i < self.scratch_.size(); ++i) self.met_.push_back(self.scratch_[i]);
}

// Sorts met_ in place and returns a reference to it, so the result changes with the next
// collection. Sorting by list position rather than by address keeps the order from depending on
// where memory was allocated.
const std::vector<btPersistentManifold*>& FilteringDispatcher::manifoldsMet() {
    // Each manifold knows its place in the dispatcher's list.
    std::sort(met_.begin(), met_.end(), [](const btPersistentManifold* a, const btPersistentManifold* b) {
        return a->m_index1a < b->m_index1a;
    });
    return met_;
}

// Bullet's own rule is asked first, and the ignore list can only take pairs away, never add them.
// needsResponse repeats the check for the push between the two objects.
bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && !world_.ignoring(a, b);
}

bool FilteringDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsResponse(a, b) && !world_.ignoring(a, b);
}

// A collider with its own object is found directly. For a body, childIndex picks the child by its
// place in the compound, which rebuildBody hands out in the order the shapes are added.
Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int childIndex) {
    const Owner* w = ownerOf(o);
    if (!w) return nullptr;
    if (w->collider) return w->collider->collider;
    if (!w->body) return nullptr;
    for (ColliderHandle* h : w->body->children)
        if (h->childIndex == childIndex) return h->collider;
    // Reached when no child carries the index asked for, as with a body whose one shape sits at
    // its pose and has no compound around it, where callers pass -1. Children with an index below
    // zero were left out of the shape and are passed over.
    for (ColliderHandle* h : w->body->children)
        if (h->childIndex >= 0) return h->collider;
    return nullptr;
}

// Looking at the collider's own object is enough, since joinsBody keeps triggers out of bodies.
bool PhysicsWorld::Impl::isTriggerObject(const btCollisionObject* o) {
    const Owner* w = ownerOf(o);
    return w && w->collider && w->collider->collider->isTrigger;
}

// A pair is looked up with the lower address first, so the order of the arguments does not matter.
// Whatever fills the set must store its pairs the same way round.
bool PhysicsWorld::Impl::ignoring(const Collider* a, const Collider* b) const {
    if (ignored.empty()) return false;
    return ignored.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a)) > 0;
}

// One ignored pair is enough: if body A has colliders a1 and a2 and only a1 with b is ignored, the
// whole of A and b counts as ignored, because Bullet filters by object.
bool PhysicsWorld::Impl::ignoring(const btCollisionObject* a, const btCollisionObject* b) const {
    if (ignored.empty()) return false;
    // Calls f on the object's own collider or on each child of its body, and stops at the first
    // true. Nesting it for a and b tries the combinations.
    auto each = [](const btCollisionObject* o, auto&& f) {
        const Owner* w = ownerOf(o);
        if (!w) return false;
        if (w->collider) return f(w->collider->collider);
        if (w->body)
            for (ColliderHandle* h : w->body->children)
                if (f(h->collider)) return true;
        return false;
    };
    return each(a, [&](const Collider* ca) { return each(b, [&](const Collider* cb) { return ignoring(ca, cb); }); });
}

// A null collider is refused here, so callers can pass on the result of colliderOf unchecked.
bool PhysicsWorld::Impl::passes(const Collider* c, LayerMask mask, QueryTriggers triggers) const {
    if (!c) return false;
    if (c->isTrigger && triggers == QueryTriggers::Ignore) return false;
    return mask.contains(c->gameObject().layer());
}

// The caller turns the hit fraction into metres before the call; the normal is brought to length
// one here.
RaycastHit PhysicsWorld::Impl::makeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance) const {
    RaycastHit h;
    h.point = toGlm(point);
    h.normal = glm::normalize(toGlm(normal));
    h.distance = distance;
    h.collider = c;
    h.gameObject = &c->gameObject();
    h.rigidbody = c->attachedRigidbody();
    return h;
}

namespace {
// Bullet puts a compound's child number in m_triangleIndex and leaves m_shapePart at -1. For other
// shapes these fields mean something else, such as a mesh triangle, so -1 is returned.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info, const btCollisionObject* o) {
    if (!info || !o || o->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return -1;
    return info->m_shapePart == -1 ? info->m_triangleIndex : info->m_shapePart;
}

// Collects ray hits in one of two ways: with all set, every accepted hit is kept and the ray is
// never shortened; otherwise found holds at most one entry, the nearest so far.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& w;
    LayerMask mask;
    QueryTriggers triggers;
    bool all;
    struct Found {
        Collider* c;
        float fraction;
        btVector3 normal;
    };
    std::vector<Found> found;

    RayCallback(const PhysicsWorld::Impl& world, LayerMask m, QueryTriggers t, bool everything)
        : w(world), mask(m), triggers(t), all(everything) {}
    // Replaces Bullet's group and mask test, which would hide triggers, as they are added with a
    // mask of 0. Layers belong to colliders, so they are checked once the child that was hit is
    // known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return ownerOf(o) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = PhysicsWorld::Impl::colliderOf(r.m_collisionObject, childIndexOf(r.m_localShapeInfo, r.m_collisionObject));
        // Returning the old fraction leaves the ray as long as it was, so a refused collider does
        // not hide what stands behind it.
        if (!w.passes(c, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            found.push_back({c, r.m_hitFraction, n});
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        found.assign(1, {c, r.m_hitFraction, n});
        return r.m_hitFraction;
    }
};

// Boxes (most of a house) are cut by the ray directly; other shapes go through Bullet's
// general convex cast, which is several times slower.
bool rayBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to, float& fraction,
            btVector3& normal) {
    // In the box's own space the faces lie at plus and minus half on each axis. A rigid pose keeps
    // lengths, so a fraction found here also holds in the world.
    const btTransform inv = pose.inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    float t0 = 0.0f, t1 = 1.0f;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Running along this pair of faces, the ray is either outside them for its whole length or
        // never limited by them. Handling it here also avoids dividing by almost zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        // With half 1 and a ray from x = -5 to 5, n = (-1 + 5) / 10 = 0.4 and f = 0.6: it enters
        // at x = -1 with normal -1. Going the other way, n = 0.6 and f = 0.4 are swapped and the
        // normal becomes +1.
        float n = (-half[i] - a[i]) / d[i], f = (half[i] - a[i]) / d[i];
        float s = -1.0f;
        if (n > f) {
            std::swap(n, f);
            s = 1.0f;
        }
        // The latest entry over the three axes is the real one, and its axis gives the normal. An
        // entry at 0 or behind the start does not count, so a ray starting exactly on a face and
        // going in does not hit that face.
        if (n > t0) {
            t0 = n;
            axis = i;
            sign = s;
        }
        t1 = std::min(t1, f);
        // The ray leaves one pair of faces before it enters another. As t1 starts at 1, this also
        // drops boxes beyond the end of the ray.
        if (t0 > t1) return false;
    }
    if (axis < 0) return false;  // starts inside: a ray from within a box does not hit it
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    normal = pose.getBasis() * local;
    fraction = t0;
    return true;
}

// Hands the objects found by a broadphase walk to cb, and holds the ray in the form Bullet's box
// test wants. The two points must differ, or there is no direction to normalize.
struct RayWalker : btBroadphaseRayCallback {
    btCollisionWorld& world;
    RayCallback& cb;
    btVector3 from, to;
    btTransform fromT, toT;

    RayWalker(btCollisionWorld& w, RayCallback& c, const btVector3& a, const btVector3& b)
        : world(w), cb(c), from(a), to(b), fromT(btQuaternion::getIdentity(), a), toT(btQuaternion::getIdentity(), b) {
        // With a direction of length one, the distances along the ray, m_lambda_max among them,
        // are in metres.
        btVector3 dir = (b - a).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = dir.dot(b - a);
    }

    // Passes a box hit on in Bullet's own format, so that RayCallback treats it like any other. A
    // hit as far as the nearest one still goes through, and in nearest mode the later of the two
    // wins.
    void report(const btCollisionObject* o, int child, float fraction, const btVector3& n) {
        if (fraction > cb.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        // The child number goes where childIndexOf looks for it, with m_shapePart at -1.
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, n, fraction);
        cb.addSingleResult(r, true);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (cb.m_closestHitFraction == 0) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        float f;
        btVector3 n;
        // The half extents with margin are the box's full size; the ones without it would make the
        // box too small.
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (rayBox(o->getWorldTransform(), static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), from, to, f, n))
                report(o, -1, f, n);
            return true;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            // An empty compound does not count as all boxes. A single child of another kind sends
            // the whole compound to Bullet's test below.
            bool allBoxes = compound->getNumChildShapes() > 0;
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                allBoxes = allBoxes && compound->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
            if (allBoxes) {
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
                    if (rayBox(o->getWorldTransform() * compound->getChildTransform(i), box->getHalfExtentsWithMargin(), from,
                               to, f, n))
                        report(o, i, f, n);
                }
                return true;
            }
        }
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o), shape, o->getWorldTransform(), cb);
        return true;
    }
};

// Bullet's broadphase walks every box along the whole ray even once something nearer was
// hit, so a long sight ray in a big house pays for every room it would cross. This walk
// visits the same tree nodes in the same order but skips those that start beyond the
// nearest hit so far: whatever lies there would be dropped anyway, ties included (a node
// is skipped only when it starts clearly further than the hit), so the answer is the same.
void walkNearest(const btDbvtBroadphase& broadphase, RayWalker& walk, float length,
                 std::vector<const btDbvtNode*>& stack) {
    constexpr float kSlack = 1e-3f;  // metres: far more than the rounding of either test
    const btVector3 bounds0(0, 0, 0);
    for (const btDbvt& set : broadphase.m_sets) {
        if (!set.m_root) continue;
        stack.clear();
        stack.push_back(set.m_root);
        while (!stack.empty()) {
            if (walk.cb.m_closestHitFraction == 0) return;  // nothing can come nearer
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            // With a ray of 20 m and a hit at 0.25, nodes starting beyond 5.001 m are skipped.
            // Before the first hit the fraction is 1 and the limit is the full 20 m.
            const float limit = std::min(length, walk.cb.m_closestHitFraction * length + kSlack);
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar entry = 1.0f;
            if (!btRayAabb2(walk.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, entry, 0.0f, limit)) continue;
            if (node->isinternal()) {
                // The last node pushed is taken first, so childs[1] and all below it are walked
                // before childs[0]. Changing this order could change which of two equally near
                // hits is returned.
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else {
                walk.process(static_cast<const btBroadphaseProxy*>(node->data));
            }
        }
    }
}

// Keeps the nearest accepted hit of a swept shape. The skip list is borrowed, so it must outlive
// the sweep; it may be null.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& w;
    LayerMask mask;
    QueryTriggers triggers;
    btVector3 dir;
    const std::vector<Collider*>* skip;
    Collider* hit = nullptr;
    btVector3 point, normal;

    SweepCallback(const PhysicsWorld::Impl& world, LayerMask m, QueryTriggers t, btVector3 d, const std::vector<Collider*>* s)
        : w(world), mask(m), triggers(t), dir(d), skip(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = PhysicsWorld::Impl::colliderOf(r.m_hitCollisionObject,
                                                    childIndexOf(r.m_localShapeInfo, r.m_hitCollisionObject));
        if (!w.passes(c, mask, triggers)) return m_closestHitFraction;
        // Colliders the shape already overlaps at the start are passed over without shortening the
        // sweep, so the first thing met beyond them is still found.
        if (skip && std::find(skip->begin(), skip->end(), c) != skip->end()) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The normal points away from the surface, so a positive dot product with the direction
        // means the shape is moving off it.
        if (n.dot(dir) > 0) return m_closestHitFraction;  // leaving a surface is not hitting it
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        point = r.m_hitPointLocal;
        normal = n;
        return r.m_hitFraction;
    }
};

// Gathers the colliders touching the probe, each once. needsCollision is a coarse test per object,
// and addSingleResult settles which collider of a body was really touched.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl& w;
    const btCollisionObject* probe;
    const btCollisionObject* skip;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Collider*> found;

    OverlapCallback(const PhysicsWorld::Impl& world, const btCollisionObject* p, const btCollisionObject* s, LayerMask m,
                    QueryTriggers t)
        : w(world), probe(p), skip(s), mask(m), triggers(t) {}
    // Only what the mask and the trigger rule could let through is tested for contact: a
    // probe for the player in a furnished room must not pay the penetration test against
    // every wall and floor it touches.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Lets the caller leave out one object, such as the one the probe stands for.
        if (o == skip) return false;
        const Owner* own = ownerOf(o);
        if (!own) return false;
        if (own->collider) return w.passes(own->collider->collider, mask, triggers);
        if (!own->body) return false;
        for (const ColliderHandle* h : own->body->children)
            if (w.passes(h->collider, mask, triggers)) return true;
        return false;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points that are close but still apart. The distance is negative when
        // shapes sink into each other, so up to 0.1 mm of gap counts as touching.
        if (cp.getDistance() > 1e-4f) return 0;
        // Bullet may hand over the pair either way round, so the probe's side is looked up before
        // the other object and its index are taken.
        const bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        int index = probeIsA ? indexB : indexA;
        // Only a compound's index is a child number; for a mesh it would be a triangle and could
        // match the wrong child.
        if (other->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) index = -1;
        Collider* c = PhysicsWorld::Impl::colliderOf(other, index);
        // The collider is checked again because a body gets this far when just one of its children
        // passes. The search keeps a collider with several contact points from being listed twice.
        if (w.passes(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};
}  // namespace

// The probe lives only for this call and is never added to the world. The shape is borrowed and
// not changed; the cast is there because Bullet takes a non-const pointer.
std::vector<Collider*> PhysicsWorld::Impl::overlap(const btCollisionShape& shape, const btTransform& at, LayerMask mask,
                                                   QueryTriggers triggers, const btCollisionObject* skip) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(at);
    OverlapCallback cb(*this, &probe, skip, mask, triggers);
    world.contactTest(&probe, cb);
    // found is a member of a local object, so without the move it would be copied.
    return std::move(cb.found);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    if (badQuery("ray", {origin, direction}, {maxDistance})) return std::nullopt;
    float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0) return std::nullopt;
    // Brings Bullet up to date first if colliders or bodies changed or no sync has run this frame;
    // otherwise it costs next to nothing.
    impl_->ensureSynced();
    glm::vec3 d = direction / len;
    float dist = std::min(maxDistance, kFar);
    btVector3 from = toBt(origin), to = toBt(origin + d * dist);
    RayCallback cb(*impl_, mask, triggers, false);
    RayWalker walk(impl_->world, cb, from, to);
    // rayStack is kept in the world so that casts do not allocate each time, which means two casts
    // on one world must not run at once.
    walkNearest(impl_->broadphase, walk, walk.m_lambda_max, impl_->rayStack);
    if (cb.found.empty()) return std::nullopt;
    auto& f = cb.found.front();
    // The fraction is of the shortened ray, so it is scaled by dist and not by maxDistance: 0.25
    // of 20 m is 5 m.
    return impl_->makeHit(f.c, from.lerp(to, f.fraction), f.normal, f.fraction * dist);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    if (badQuery("ray", {origin, direction}, {maxDistance})) return out;
    float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0) return out;
    impl_->ensureSynced();
    glm::vec3 d = direction / len;
    float dist = std::min(maxDistance, kFar);
    btVector3 from = toBt(origin), to = toBt(origin + d * dist);
    RayCallback cb(*impl_, mask, triggers, true);
    RayWalker walk(impl_->world, cb, from, to);
    // Every hit is wanted, so Bullet's full walk is used: there is no nearest hit to cut it short.
    impl_->world.getBroadphase()->rayTest(from, to, walk);
    for (auto& f : cb.found) out.push_back(impl_->makeHit(f.c, from.lerp(to, f.fraction), f.normal, f.fraction * dist));
    // The walk follows the tree, not the distance. Hits at equal distance come in no fixed order.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::optional<RaycastHit> PhysicsWorld::linecast(const glm::vec3& start, const glm::vec3& end, LayerMask mask,
                                                 QueryTriggers triggers) {
    if (badQuery("line", {start, end})) return std::nullopt;
    // raycast normalizes the direction itself. If both points are the same, the length is 0 and it
    // returns no hit.
    return raycast(start, end - start, glm::length(end - start), mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                   float maxDistance, LayerMask mask, QueryTriggers triggers) {
    if (badQuery("sphere cast", {origin, direction}, {radius, maxDistance})) return std::nullopt;
    float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0 || !(radius > 0)) return std::nullopt;
    impl_->ensureSynced();
    glm::vec3 d = direction / len;
    float dist = std::min(maxDistance, kFar);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + d * dist));
    // Must be taken at the start pose with the same mask and trigger rule as the sweep, as it
    // becomes the sweep's skip list.
    std::vector<Collider*> startInside = impl_->overlap(sphere, from, mask, triggers);
    SweepCallback cb(*impl_, mask, triggers, toBt(d), &startInside);
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.hit) return std::nullopt;
    // The distance is how far the centre travels, not how far away the touched point is: a sphere
    // of radius 0.5 sent straight at a wall 5 m off gives about 4.5.
    return impl_->makeHit(cb.hit, cb.point, cb.normal, cb.m_closestHitFraction * dist);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    // Written as not above zero, so a radius of zero or less gives an empty list without an error
    // in the log.
    if (badQuery("sphere overlap", {center}, {radius}) || !(radius > 0)) return {};
    impl_->ensureSynced();
    btSphereShape sphere(radius);
    return impl_->overlap(sphere, btTransform(btQuaternion::getIdentity(), toBt(center)), mask, triggers);
}

bool PhysicsWorld::checkSphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    // The full list is built just to see whether it is empty, so this costs as much as
    // overlapSphere. A refused query counts as nothing there.
    return !overlapSphere(center, radius, mask, triggers).empty();
}

}  // namespace dusk
