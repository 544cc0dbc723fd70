#pragma once
// Private to engine/physics: the Bullet side of the physics world.
#include "engine/physics/physics_world.h"

#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dusk {

struct BodyHandle;

// Filter groups: static and kinematic things only need pairs with dynamic bodies; triggers
// and the capsule look for their own overlaps.
enum : int { kGroupDynamic = 1, kGroupStatic = 2, kGroupKinematic = 4, kGroupTrigger = 16 };

// What a Bullet object stands for (its user pointer).
struct Owner {
    ColliderHandle* collider = nullptr;  // a collider with its own Bullet object
    BodyHandle* body = nullptr;          // a rigid body (its colliders are compound children)
};

// A shape as it was built, to notice edits of fields or scale.
struct ShapeKey {
    ShapeDesc desc;
    glm::vec3 scale{1.0f};
    size_t meshVerts = 0, meshTris = 0;
    bool trigger = false;
    bool operator==(const ShapeKey& o) const;
};

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner;  // e.g. the mesh under a scaled wrapper
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVerts;
    std::vector<int> meshTris;
    btTransform offset = btTransform::getIdentity();  // center, in the object's frame
};

// What the per-step check of a collider compares, kept in one array in the colliders'
// order: walking it streams through memory instead of visiting every handle's far lines.
struct ColliderWatch {
    ShapeKey key;
    glm::vec3 scale{1.0f};  // the world scale, read again only after a change
    std::uint64_t scaleChanges = 0;
    bool haveKey = false;
};

// What a trigger's contact test found against one other object, and the poses it was found
// in: until either moves or anything is rebuilt or leaves the world, the test would find the
// same again, so it is not run again.
struct TriggerMemo {
    const btCollisionObject* other = nullptr;
    btTransform selfPose, otherPose;
    std::vector<Collider*> hits;  // every touching collider in the order the test met them
};

struct alignas(64) ColliderHandle {
    // What every step reads of every collider comes first, so a still collider costs a
    // few cache lines a step, not the whole handle.
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, which lives as long as it does
    BodyHandle* body = nullptr;  // compound child of this body
    std::uint64_t placedChanges = 0;  // the transform's change count when it was placed
    bool inWorld = false;  // its own Bullet object is in the world
    bool isController = false;
    bool valid = false;  // has a usable shape
    ShapeKey key;  // the shape as built (its copy for the per-step check is in ColliderWatch)
    Owner owner;
    int childIndex = -1;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;  // own Bullet object (static, trigger, capsule)
    std::uint64_t builtAt = 0;
    glm::vec3 placedPos{0.0f};
    glm::quat placedRot{1, 0, 0, 0};
    // Refreshed whenever components come or go: the body it moves with, and whether it
    // moves at all (a trigger that stands still only cares about things that move).
    Rigidbody* attached = nullptr;
    bool moves = false;
    size_t listIndex = 0;
    std::string reported;  // the problem last logged, so each is logged once
    // A trigger's memo of its last tests, valid while the world's shapeEpoch is memoEpoch.
    std::vector<TriggerMemo> memo;
    std::uint64_t memoEpoch = 0;
};

// Aligned so that what every step reads of a body (the first block of fields) spans two
// cache lines: in a big house the bodies do not fit in the cache.
struct alignas(64) BodyHandle {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    Transform* transform = nullptr;  // the body's, which lives as long as it does
    bool dirty = true;
    bool inWorld = false;
    // What was applied to Bullet, to apply only changes.
    bool kinematic = false;
    bool gravity = true;
    bool written = false;
    bool hasMovePos = false, hasMoveRot = false;
    float mass = -1.0f;
    glm::vec3 linearFactor{1.0f}, angularFactor{1.0f};
    std::uint64_t writtenChanges = 0;  // the transform's change count after the write
    glm::vec3 preStepVelocity{0.0f};
    std::uint64_t preStepAt = 0;  // the step preStepVelocity belongs to
    std::string reported;
    // Read when something changed.
    glm::vec3 writtenPos{0.0f};
    glm::quat writtenRot{1, 0, 0, 0};
    glm::vec3 movePos{0.0f};
    glm::quat moveRot{1, 0, 0, 0};
    int group = 0;
    size_t listIndex = 0;
    Owner owner;
    std::vector<ColliderHandle*> children;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a body without colliders
    // The shape of a lone collider used without a compound, kept until the body is rebuilt
    // once that collider leaves (Bullet still points at it until then).
    std::vector<BuiltShape> retired;
    std::unique_ptr<btDefaultMotionState> motion;
    // The body goes before the shapes and motion state it was made with.
    ~BodyHandle() { body.reset(); }
};

struct JointHandle {
    HingeJoint* joint = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    btRigidBody* bodyA = nullptr;  // the Bullet bodies it was made for
    btRigidBody* bodyB = nullptr;
    Rigidbody* own = nullptr;  // the Rigidbody on the joint's object, refreshed with the structure
    // The motor and limit settings last handed to Bullet: a change wakes the door.
    bool appliedUseMotor = false, appliedUseLimits = false;
    JointMotor appliedMotor;
    JointLimits appliedLimits;
    size_t listIndex = 0;
    std::string reported;
};

// The pairs touching as of the last step, each with the step it was last seen in: a pair
// not in the book has just begun, one not seen this step has just ended. Slots are reused in
// the order they were freed, so the order callbacks come in depends only on what happened,
// never on where things sit in memory; nothing is allocated once the pairs are known.
class PairBook {
public:
    // True when the pair is new; (a, b) and (b, a) are one pair. `oa` and `ob` are the Bullet
    // objects the pair was found between, when there are any.
    bool touch(Collider* a, Collider* b, std::uint64_t step, const btCollisionObject* oa = nullptr,
               const btCollisionObject* ob = nullptr);
    bool contains(Collider* a, Collider* b) const { return index_.count(key(a, b)) > 0; }
    // Drops every pair not seen in `step` (and not kept: keep(oa, ob)), calling gone(a, b)
    // for each, in slot order.
    template <class Keep, class F>
    void sweep(std::uint64_t step, Keep&& keep, F&& gone) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (!s.a || s.seen == step || keep(s.oa, s.ob)) continue;
            Collider* a = s.a;
            Collider* b = s.b;
            free(i);
            gone(a, b);
        }
    }
    void dropPairsOf(const Collider* c);
    size_t size() const { return index_.size(); }

private:
    struct Slot {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::uint64_t seen = 0;
        const btCollisionObject* oa = nullptr;
        const btCollisionObject* ob = nullptr;
    };
    using Key = std::pair<const Collider*, const Collider*>;
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.first) * 31u ^ std::hash<const void*>()(k.second);
        }
    };
    // Either way round is the same pair; the slot keeps the order it was first seen in.
    static Key key(const Collider* a, const Collider* b) { return a < b ? Key{a, b} : Key{b, a}; }
    void free(size_t i);
    std::vector<Slot> slots_;
    std::vector<size_t> free_;
    std::unordered_map<Key, size_t, KeyHash> index_;
};

struct PendingEvent {
    enum Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit } kind;
    Ref<Collider> receiver;
    Ref<Collider> other;
    Collision collision;
};

// Keeps ignored pairs apart in the simulation, and notes the contacts of the pairs the step
// looked at: in a big house most pairs sleep, and the contact walk after the step need not
// visit them.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const PhysicsWorld::Impl& world);
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;
    // The contact manifolds of every pair not asleep on both sides (as marked before the
    // step) met in the last step, in the order the dispatcher holds them.
    const std::vector<btPersistentManifold*>& manifoldsMet();
    void forgetMet() { met_.clear(); }

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    const PhysicsWorld::Impl& world_;
    std::vector<btPersistentManifold*> met_;
    btManifoldArray scratch_;
};

// Bullet's own world hands each awake island its constraints by searching the whole sorted
// list from the start: with a door per room that is awake islands times doors each step.
// This one finds each island's run directly and otherwise solves exactly as Bullet does
// (the same sort, the same batches, in the same order). It also leaves sleeping bodies out
// of the motion forecast at the start of a step, and looks for kinematic bodies among the
// bodies only, not among every wall and floor.
class IslandWorld : public btDiscreteDynamicsWorld {
public:
    IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);
    ~IslandWorld() override;
    void solveConstraints(btContactSolverInfo& info) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;

private:
    class Batcher;
    std::unique_ptr<Batcher> batcher_;
};

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e);
    ~Impl();

    Engine& engine;
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    IslandWorld world{&dispatcher, &broadphase, &solver, &config};

    std::unordered_map<Collider*, std::unique_ptr<ColliderHandle>> colliders;
    std::unordered_map<Rigidbody*, std::unique_ptr<BodyHandle>> bodies;
    std::unordered_map<HingeJoint*, std::unique_ptr<JointHandle>> joints;
    // The same handles in the order they came: everything that walks them (and so the order
    // things enter Bullet and callbacks are sent) is the same on every run.
    std::vector<ColliderHandle*> colliderList;
    std::vector<ColliderWatch> watches;  // one per entry of colliderList, at the same index
    std::vector<BodyHandle*> bodyList;
    std::vector<JointHandle*> jointList;
    std::set<std::pair<const Collider*, const Collider*>> ignored;
    PairBook triggerPairs;  // (trigger, other)
    PairBook contactPairs;
    std::vector<PendingEvent> events;
    std::vector<PendingEvent> dispatching;  // the events being sent (see dispatchEvents)
    std::vector<std::shared_ptr<Component>> receivers;  // scratch of dispatchEvents
    std::vector<Collider*> found;  // scratch of detectTriggers, kept to keep its capacity
    std::vector<const btDbvtNode*> rayStack;  // scratch of the nearest-hit ray walk
    // Gathered by each sync, in the colliders' order: the triggers with an object of their own,
    // and the still colliders whose transform changed (or that are not in the world yet).
    std::vector<ColliderHandle*> triggers;
    std::vector<ColliderHandle*> toPlace;
    // A still collider moved, was rebuilt or left the world since the last contact walk:
    // pairs of sleeping things may have ended without either waking, so every pair is walked.
    bool wideContactWalk = true;
    bool structureDirty = true;
    // Counts every change after which a Bullet object may stand for something else or have
    // another shape (an object left the world, a body lost a child): remembered tests older
    // than it are not trusted.
    std::uint64_t shapeEpoch = 1;
    std::int64_t syncedFrame = -1;
    std::uint64_t syncCount = 0;
    std::uint64_t stepCount = 0;

    // ---- building (bullet_world.cpp)
    void sync();
    void reconcile();
    void rebuildCollider(ColliderHandle& h);
    void rebuildBody(BodyHandle& b);
    void detachCollider(ColliderHandle& h);
    void placeCollider(ColliderHandle& h);
    void placeBody(BodyHandle& b);
    void applyBodyFields(BodyHandle& b);
    void syncJoint(JointHandle& j);
    void dropJoint(JointHandle& j);
    void removeFromWorld(ColliderHandle& h);
    void removeFromWorld(BodyHandle& b);
    void addToWorld(BodyHandle& b);
    void holdJoints();
    void writeBack();
    void beforeStep(float dt);
    void ensureSynced();
    bool report(std::string& last, const std::string& problem, const GameObject& o);
    void dropPairsOf(const Collider* c);
    template <class H>
    static void unlist(std::vector<H*>& list, H& h) {
        // Swap-and-pop keeps the order a function of what happened alone.
        H* last = list.back();
        list[h.listIndex] = last;
        last->listIndex = h.listIndex;
        list.pop_back();
    }
    template <class H>
    static void enlist(std::vector<H*>& list, H& h) {
        h.listIndex = list.size();
        list.push_back(&h);
    }

    // ---- lookups (bullet_queries.cpp)
    static Collider* colliderOf(const btCollisionObject* o, int childIndex);
    static bool isTriggerObject(const btCollisionObject* o);
    bool ignoring(const Collider* a, const Collider* b) const;
    bool ignoring(const btCollisionObject* a, const btCollisionObject* b) const;
    bool passes(const Collider* c, LayerMask mask, QueryTriggers triggers) const;
    RaycastHit makeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance) const;
    std::vector<Collider*> overlap(const btCollisionShape& shape, const btTransform& at, LayerMask mask,
                                   QueryTriggers triggers, const btCollisionObject* skip = nullptr);

    // ---- events (bullet_events.cpp)
    void detectTriggers();
    void detectContacts();
    void dispatchEvents();
    void dispatchHits(CharacterController& cc, const std::vector<ControllerColliderHit>& hits);

    // ---- capsule (bullet_controller.cpp)
    CollisionFlags move(CharacterController& cc, const glm::vec3& delta);
};

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
bool finite(const glm::vec3& v);
bool finite(const glm::quat& q);

}  // namespace dusk
