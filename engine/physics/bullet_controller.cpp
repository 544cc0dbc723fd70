// The capsule's move: lift (jumps), slide sideways (with a step-up retry when a wall or too
// steep a slope blocks), then drop (gravity). Each part sweeps the capsule through the
// world and stops `skinWidth` short of what it meets.
#include "engine/physics/detail/bullet_world.h"

#include "engine/core/log.h"
#include "engine/physics/character_controller.h"

#include <cmath>

namespace dusk {

namespace {
// Null for a null object or one that carries no owner; the sweep, ray and overlap filters below
// skip such objects.
const Owner* ownerOf(const btCollisionObject* o) { return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr; }

// One surface met by a sweep. The collider may be null, and such touches are left out when hits
// are reported.
struct Touch {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f}, normal{0.0f};
};

// The fraction is of the whole swept distance, skin included, and stays 1 when nothing is hit.
struct SweepResult {
    bool hit = false;
    float fraction = 1.0f;
    Touch touch;
};

// Keeps the nearest surface that opposes the motion. The direction is the full displacement, not a
// unit vector.
struct CapsuleSweep : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& w;
    const btCollisionObject* self;
    btVector3 dir;
    SweepResult result;

    CapsuleSweep(const PhysicsWorld::Impl& world, const btCollisionObject* s, btVector3 d) : w(world), self(s), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && ownerOf(o) && !PhysicsWorld::Impl::isTriggerObject(o) && !w.ignoring(self, o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning the unchanged fraction keeps the search open for surfaces further on. Walking
        // along (1,0,0) over a floor with normal (0,1,0) gives a dot of 0, so the floor underfoot
        // does not block the walk.
        if (n.dot(dir) >= -1e-6f) return m_closestHitFraction;  // sliding along or leaving it
        // Only a compound shape needs a child index to find its collider; for other shapes it
        // stays -1.
        int index = -1;
        if (r.m_localShapeInfo && r.m_hitCollisionObject->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
            index = r.m_localShapeInfo->m_shapePart == -1 ? r.m_localShapeInfo->m_triangleIndex
                                                          : r.m_localShapeInfo->m_shapePart;
        m_closestHitFraction = r.m_hitFraction;
        result.hit = true;
        result.fraction = r.m_hitFraction;
        result.touch = {PhysicsWorld::Impl::colliderOf(r.m_hitCollisionObject, index), toGlm(r.m_hitPointLocal),
                        glm::normalize(toGlm(n))};
        return r.m_hitFraction;
    }
};

// Gathers one push that would move the probe out of what it overlaps. The probe is a temporary
// object, so the controller's own object has to be excluded separately.
struct Penetrations : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl& w;
    const btCollisionObject* probe;
    const btCollisionObject* self;
    glm::vec3 push{0.0f};
    bool any = false;

    Penetrations(const PhysicsWorld::Impl& world, const btCollisionObject* p, const btCollisionObject* s)
        : w(world), probe(p), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && ownerOf(o) && !PhysicsWorld::Impl::isTriggerObject(o) && !w.ignoring(self, o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        // Negative distance means overlap; touching or barely sunk contacts are ignored so that
        // resting on a surface causes no push.
        if (d >= -1e-4f) return 0;
        glm::vec3 n = toGlm(cp.m_normalWorldOnB);
        // Bullet's normal points from B toward A, so it is flipped when the probe is B and the
        // push still leads the probe outward.
        if (a->getCollisionObject() != probe) n = -n;
        // The deepest push along each direction, so overlapping contacts are not summed.
        glm::vec3 p = n * -d;
        // Each axis keeps its largest push, sign included: depths of 0.02 and 0.05 on a floor give
        // 0.05, not 0.07, and opposing pushes of 0.03 and -0.05 give -0.05.
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i]) > std::abs(push[i])) push[i] = p[i];
        any = true;
        return 0;
    }
};

// Holds the sanitised settings and the upright capsule for a single move. Positions passed to its
// methods are capsule centres in world space, not the object's position.
class Mover {
public:
    Mover(PhysicsWorld::Impl& w, CharacterController& cc, const btCollisionObject* self, float r, float cyl)
        : w_(w), cc_(cc), self_(self), shape_(r, cyl) {
        // The limit becomes the smallest upward part a ground normal may have: 45 degrees gives
        // about 0.707. The small margin keeps a slope exactly at the limit walkable despite
        // rounding.
        float limit = std::isfinite(cc.slopeLimit) ? std::clamp(cc.slopeLimit, 0.0f, 90.0f) : 45.0f;
        minGroundY_ = std::cos(glm::radians(limit)) - 1e-4f;
        skin_ = std::isfinite(cc.skinWidth) ? std::max(cc.skinWidth, 0.001f) : 0.08f;
        step_ = std::isfinite(cc.stepOffset) ? std::max(cc.stepOffset, 0.0f) : 0.0f;
        // The shape's height counts only the cylinder between the caps, so a radius of 0.5 and a
        // cylinder of 1 give a half height of 1.
        halfHeight_ = cyl * 0.5f + r;
    }

    float bottom(const glm::vec3& c) const { return c.y - halfHeight_; }

    bool walkable(const glm::vec3& n) const { return n.y >= minGroundY_; }

    SweepResult sweep(const glm::vec3& from, const glm::vec3& to) {
        SweepResult none;
        glm::vec3 d = to - from;
        if (glm::dot(d, d) < 1e-14f) return none;
        CapsuleSweep cb(w_, self_, toBt(d));
        btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
        w_.world.convexSweepTest(&shape_, a, b, cb, 0.0f);
        return cb.result;
    }

    // The face under a touch: the capsule meets a step's edge with a slanted normal, but
    // what it will stand on is the face behind the edge.
    glm::vec3 groundUnder(const Touch& t, const glm::vec3& forward) {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            const PhysicsWorld::Impl& w;
            const btCollisionObject* self;
            Ray(const PhysicsWorld::Impl& world, const btCollisionObject* s, const btVector3& a, const btVector3& b)
                : ClosestRayResultCallback(a, b), w(world), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != self && ownerOf(o) && !PhysicsWorld::Impl::isTriggerObject(o) && !w.ignoring(self, o);
            }
        };
        // The ray starts just past the edge and slightly above the touch, then reaches 0.15 below
        // it. If it finds nothing, the touch's own normal stands.
        btVector3 from = toBt(t.point + forward * 0.02f + glm::vec3(0, 0.05f, 0));
        btVector3 to = from - btVector3(0, 0.2f, 0);
        Ray ray(w_, self_, from, to);
        w_.world.rayTest(from, to, ray);
        if (!ray.hasHit()) return t.normal;
        return glm::normalize(toGlm(ray.m_hitNormalWorld));
    }

    // The push out of an overlap is itself swept: a door or a box shoving the capsule
    // against a thin wall must not squeeze it through to the other side. Pinned between the
    // two, it stays where it is.
    void depenetrate(glm::vec3& c) {
        btCollisionObject probe;
        probe.setCollisionShape(&shape_);
        // One push can lead into another overlap, so the test is repeated, up to four times,
        // ending early once nothing overlaps or the swept push no longer moves the capsule.
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(c)));
            Penetrations cb(w_, &probe, self_);
            w_.world.contactTest(&probe, cb);
            if (!cb.any) return;
            const glm::vec3 before = c;
            CollisionFlags ignore = CollisionFlags::None;
            std::vector<Touch> none;
            slide(c, cb.push, Phase::Quiet, ignore, none);
            if (glm::length(c - before) < 1e-5f) return;
        }
    }

    // Up and Down stop at the first touch and set their flag, Side slides on, and Quiet stops
    // without recording a flag or touch.
    enum class Phase { Up, Side, Down, Quiet };

    // Moves `c` by `motion`, sliding along what it meets when going sideways.
    // Sideways, a touch higher than a step above `floorY` is a wall whatever its normal says
    // (the capsule would otherwise ride up edges).
    bool slide(glm::vec3& c, glm::vec3 motion, Phase phase, CollisionFlags& flags, std::vector<Touch>& touches,
               float floorY = 0.0f) {
        bool blocked = false;
        // Each touch uses up one pass, so a corner can redirect the motion several times; whatever
        // is left after five passes is dropped.
        for (int i = 0; i < 5; ++i) {
            float len = glm::length(motion);
            if (len < 1e-6f) break;
            glm::vec3 dir = motion / len;
            // Reaching one skin further: what lies within the skin counts as touched.
            SweepResult s = sweep(c, c + dir * (len + skin_));
            if (!s.hit) {
                c += motion;
                break;
            }
            // With a length of 1, a skin of 0.08 and a fraction of 0.5, the surface is 0.54 away
            // and the capsule travels 0.46. The clamp stops it from backing off when it starts
            // inside the skin.
            float travel = std::clamp(s.fraction * (len + skin_) - skin_, 0.0f, len);
            c += dir * travel;
            if (phase != Phase::Quiet) touches.push_back(s.touch);
            glm::vec3 rest = dir * (len - travel);
            const glm::vec3 n = s.touch.normal;
            if (phase == Phase::Up || phase == Phase::Quiet) {
                if (phase == Phase::Up) flags |= CollisionFlags::Above;
                break;
            }
            if (phase == Phase::Down) {
                flags |= CollisionFlags::Below;
                break;
            }
            // Low walkable ground redirects the rest along its plane, which may climb: a rest of
            // (1,0,0) against a 45-degree slope facing it becomes (0.5,0.5,0).
            if (walkable(n) && s.touch.point.y <= floorY + step_ + 1e-3f) {
                motion = rest - n * glm::dot(rest, n);
            } else {
                flags |= CollisionFlags::Sides;
                blocked = true;
                // Only the horizontal part of the normal is used, so removing the motion into the
                // wall adds no climb. A nearly vertical normal has no such part and is used as it
                // is.
                glm::vec3 wall(n.x, 0.0f, n.z);
                wall = glm::length(wall) > 1e-4f ? glm::normalize(wall) : n;
                motion = rest - wall * glm::dot(rest, wall);
                motion.y = std::min(motion.y, 0.0f);  // a steep face never lifts the capsule
            }
        }
        return blocked;
    }

    // Sideways: as asked, or over a ledge when that gets further and lands on walkable ground.
    void sideways(glm::vec3& c, const glm::vec3& motion, bool mayStep, CollisionFlags& flags, std::vector<Touch>& touches) {
        // Both attempts work on copies with their own flags and touches, so only the chosen one
        // leaves a trace.
        glm::vec3 plain = c;
        CollisionFlags plainFlags = CollisionFlags::None;
        std::vector<Touch> plainTouches;
        // Taken before either attempt, so the raised one is still judged against the starting
        // floor.
        const float floorY = bottom(c);
        bool blocked = slide(plain, motion, Phase::Side, plainFlags, plainTouches, floorY);
        const float step = step_;
        if (blocked && mayStep && step > 0) {
            glm::vec3 raised = c;
            CollisionFlags ignore = CollisionFlags::None;
            std::vector<Touch> none;
            slide(raised, glm::vec3(0, step, 0), Phase::Quiet, ignore, none);
            // A low ceiling can cut the lift short; with no lift at all the plain result stands.
            const float lift = raised.y - c.y;
            if (lift > 1e-4f) {
                glm::vec3 over = raised;
                CollisionFlags overFlags = CollisionFlags::None;
                std::vector<Touch> overTouches;
                slide(over, motion, Phase::Side, overFlags, overTouches, floorY);
                SweepResult down = sweep(over, over - glm::vec3(0, lift + skin_, 0));
                // Height is left out, so climbing alone never counts as getting further.
                auto progress = [&](const glm::vec3& p) { return glm::length(glm::vec2(p.x - c.x, p.z - c.z)); };
                if (down.hit) down.touch.normal = groundUnder(down.touch, glm::normalize(motion));
                // For example, a capsule 0.08 above the floor and lifted by 0.3 over a 0.2 ledge
                // is 0.18 above it. The sweep covers 0.38, so the drop is 0.1 and leaves the
                // skin's 0.08 gap.
                float drop = down.hit ? std::clamp(down.fraction * (lift + skin_) - skin_, 0.0f, lift) : lift;
                // Sliding over an edge can lift the capsule further than the step it took.
                const bool low = !down.hit || down.touch.point.y <= floorY + step + 1e-3f;
                if (low && (!down.hit || walkable(down.touch.normal)) && progress(over) > progress(plain) + 1e-4f) {
                    c = over - glm::vec3(0, drop, 0);
                    flags |= overFlags;
                    touches.insert(touches.end(), overTouches.begin(), overTouches.end());
                    // Landing on the ledge counts as ground contact even when the move has no
                    // downward part of its own.
                    if (down.hit) {
                        flags |= CollisionFlags::Below;
                        touches.push_back(down.touch);
                    }
                    return;
                }
            }
        }
        c = plain;
        flags |= plainFlags;
        touches.insert(touches.end(), plainTouches.begin(), plainTouches.end());
    }

private:
    PhysicsWorld::Impl& w_;
    CharacterController& cc_;
    const btCollisionObject* self_;
    btCapsuleShape shape_;
    float minGroundY_ = 0.7f;
    float skin_ = 0.08f;
    float step_ = 0.3f;
    float halfHeight_ = 1.0f;
};
}  // namespace

CollisionFlags PhysicsWorld::Impl::move(CharacterController& cc, const glm::vec3& delta) {
    if (!finite(delta)) {
        Log::instance().error("Physics: '" + cc.gameObject().path() + "': a capsule move that is not a number was refused");
        return CollisionFlags::None;
    }
    if (!cc.isActiveAndEnabled()) return CollisionFlags::None;
    ensureSynced();
    auto it = colliders.find(&cc);
    if (it == colliders.end() || !it->second->object || !it->second->valid) return CollisionFlags::None;
    ColliderHandle& h = *it->second;
    // Too small a move changes nothing and reports the flags of the last completed one.
    if (glm::length(delta) < cc.minMoveDistance) return cc.flags_;

    Transform& t = cc.transform();
    const glm::vec3 start = t.position();
    const glm::quat rot = t.rotation();
    if (!finite(start) || !finite(rot)) return CollisionFlags::None;
    // The radius follows the larger horizontal scale and the height follows y. A height of 2 with
    // a radius of 0.5 leaves a cylinder of 1; a height below the diameter leaves a plain sphere.
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const float r = cc.radius * std::max(scale.x, scale.z);
    const float cyl = std::max(0.0f, cc.height * scale.y - 2.0f * r);
    if (!(r > 0) || !std::isfinite(cyl)) return CollisionFlags::None;
    // Uses the signed scale, unlike the sizes above, so a mirrored object mirrors its centre too.
    const glm::vec3 offset = rot * (cc.center * t.lossyScale());

    Mover mover(*this, cc, h.object.get(), r, cyl);
    glm::vec3 c = start + offset;
    // Overlaps are resolved first so that the sweeps start from a free position where possible.
    mover.depenetrate(c);
    CollisionFlags flags = CollisionFlags::None;
    std::vector<Touch> touches;
    if (delta.y > 0) mover.slide(c, glm::vec3(0, delta.y, 0), Mover::Phase::Up, flags, touches);
    glm::vec3 flat(delta.x, 0.0f, delta.z);
    // Stepping up is allowed only when the move is not rising, so a jump does not also climb
    // ledges.
    if (glm::length(flat) > 1e-7f) mover.sideways(c, flat, delta.y <= 0, flags, touches);
    if (delta.y < 0) mover.slide(c, glm::vec3(0, delta.y, 0), Mover::Phase::Down, flags, touches);

    glm::vec3 end = c - offset;
    if (!finite(end)) return CollisionFlags::None;
    t.setPosition(end);
    // Read back from the transform, so the record and the Bullet object match what it reports.
    h.placedPos = t.position();
    h.placedRot = t.rotation();
    h.object->setWorldTransform(btTransform(toBt(glm::normalize(rot)), toBt(h.placedPos)) * h.built.offset);
    // Refreshes the broadphase bounds at once, so queries made before the next step find the
    // capsule in its new place.
    world.updateSingleAabb(h.object.get());

    const float dt = engine.time().deltaTime();
    // Measured from the distance really covered, including any push out of an overlap: 0.04
    // covered in 0.02 seconds is 2 units per second, whatever was asked for.
    cc.velocity_ = dt > 0 ? (end - start) / dt : glm::vec3(0.0f);
    cc.flags_ = flags;

    std::vector<ControllerColliderHit> hits;
    const float len = glm::length(delta);
    // Each collider is reported once, with its first touch in the order of up, sideways, down.
    for (auto& touch : touches) {
        if (!touch.collider) continue;
        bool seen = false;
        for (auto& hh : hits) seen = seen || hh.collider == touch.collider;
        if (seen) continue;
        ControllerColliderHit hit;
        hit.controller = &cc;
        hit.collider = touch.collider;
        hit.gameObject = &touch.collider->gameObject();
        hit.rigidbody = touch.collider->attachedRigidbody();
        hit.point = touch.point;
        hit.normal = touch.normal;
        hit.moveDirection = len > 0 ? delta / len : glm::vec3(0.0f);
        hit.moveLength = len;
        hits.push_back(hit);
    }
    // Sent last, so handlers see the finished position, velocity and flags.
    dispatchHits(cc, hits);
    return flags;
}

}  // namespace dusk
