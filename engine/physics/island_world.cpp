// The dynamics world with a constraint hand-out that does not grow with the square of the
// house: see IslandWorld in detail/bullet_world.h.
#include "engine/physics/detail/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

namespace dusk {

namespace {
// The island a constraint is solved in: its first body's, unless that one is static.
int islandOf(const btTypedConstraint* c) {
    const int a = c->getRigidBodyA().getIslandTag();
    return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}

struct ByIsland {
    bool operator()(const btTypedConstraint* lhs, const btTypedConstraint* rhs) const { return islandOf(lhs) < islandOf(rhs); }
};
}  // namespace

// Gathers awake islands into batches of at least the solver's minimum batch size, as
// Bullet's own callback does, each island with its share of the sorted constraints.
class IslandWorld::Batcher : public btSimulationIslandManager::IslandCallback {
public:
    void setup(btContactSolverInfo* info, btTypedConstraint** sorted, int count, btConstraintSolver* solver,
               btIDebugDraw* draw, btDispatcher* dispatcher) {
        info_ = info;
        sorted_ = sorted;
        count_ = count;
        solver_ = solver;
        draw_ = draw;
        dispatcher_ = dispatcher;
        idsRead_ = false;
        bodies_.resize(0);
        manifolds_.resize(0);
        constraints_.resize(0);
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override {
        if (islandId < 0) {  // islands not split: everything in one go
            solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, sorted_, count_, *info_, draw_, dispatcher_);
            return;
        }
        auto [first, n] = constraintsOf(islandId);
        if (info_->m_minimumSolverBatchSize <= 1) {
            solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, first, n, *info_, draw_, dispatcher_);
            return;
        }
        for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
        for (int i = 0; i < n; ++i) constraints_.push_back(first[i]);
        if (constraints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) flush();
    }

    void flush() {
        solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(), manifolds_.size() ? &manifolds_[0] : nullptr,
                            manifolds_.size(), constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), *info_,
                            draw_, dispatcher_);
        bodies_.resize(0);
        manifolds_.resize(0);
        constraints_.resize(0);
    }

private:
    // The run of sorted constraints in `island`. Island tags are read when islands are
    // handed out (the first time here), so the ids are the ones a scan would see; should
    // they not be in order, each island scans as a plain search would.
    std::pair<btTypedConstraint**, int> constraintsOf(int island) {
        if (!idsRead_) {
            ids_.resize(count_);
            for (int i = 0; i < count_; ++i) ids_[i] = islandOf(sorted_[i]);
            ordered_ = std::is_sorted(ids_.begin(), ids_.end());
            idsRead_ = true;
        }
        if (ordered_) {
            auto [lo, hi] = std::equal_range(ids_.begin(), ids_.end(), island);
            if (lo == hi) return {nullptr, 0};
            return {sorted_ + (lo - ids_.begin()), static_cast<int>(hi - lo)};
        }
        int i = 0;
        while (i < count_ && ids_[i] != island) ++i;
        if (i == count_) return {nullptr, 0};
        btTypedConstraint** first = sorted_ + i;
        int n = 0;
        for (; i < count_; ++i) n += ids_[i] == island ? 1 : 0;
        return {first, n};
    }

    btContactSolverInfo* info_ = nullptr;
    btTypedConstraint** sorted_ = nullptr;
    int count_ = 0;
    btConstraintSolver* solver_ = nullptr;
    btIDebugDraw* draw_ = nullptr;
    btDispatcher* dispatcher_ = nullptr;
    std::vector<int> ids_;
    bool idsRead_ = false, ordered_ = true;
    btAlignedObjectArray<btCollisionObject*> bodies_;
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> constraints_;
};

IslandWorld::IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), batcher_(std::make_unique<Batcher>()) {}

IslandWorld::~IslandWorld() = default;

void IslandWorld::solveConstraints(btContactSolverInfo& info) {
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(ByIsland());
    btTypedConstraint** sorted = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
    batcher_->setup(&info, sorted, m_sortedConstraints.size(), m_constraintSolver, getDebugDrawer(), getDispatcher());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, batcher_.get());
    batcher_->flush();
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

// Bullet forecasts every body's pose at the start of a step, sleeping ones too: a big house's
// crates, all still, each had their memory read and written for nothing. A sleeping body has
// no velocity (Bullet zeroes it while it sleeps; our drag is applied by us, Bullet's damping
// is never set), and its forecast is read only once it wakes, when the step that wakes it
// integrates it afresh.
void IslandWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

// Kinematic bodies note their pose to derive their velocity at the next step. Bullet looks
// for them among every object in the world; each body does this on its own, so walking the
// bodies alone does the same.
void IslandWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
    }
}

}  // namespace dusk
