/*
 * Walks a crowd of agents over the baked surface and answers point and path queries on it. Once
 * per frame afterUpdate bakes if agents need a surface, then update places agents in the crowd,
 * hands over their destinations, steps the crowd and writes the results back to the transforms.
 * The AgentHandle is the state shared with NavMeshAgent: it remembers the wish for a destination
 * apart from the crowd slot, so the wish outlives a new bake. A slot exists only while a crowd
 * does, so clear resets the slots along with it.
 */
#include "engine/nav/nav_mesh.h"

#include "engine/core/log.h"
#include "engine/nav/detail/detour_world.h"
#include "engine/platform/scene_manager.h"

#include <recastnavigation/DetourCommon.h>

#include <cmath>

namespace dusk {

namespace {
bool finite3(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
constexpr float kArrival = 0.05f;  // closer than this to the destination counts as there

// A stopping distance that is negative, not finite or below 0.05 becomes 0.05, since an agent
// rarely lands on the exact point.
float stopDistance(const NavMeshAgent& a) {
    return std::max(std::isfinite(a.stoppingDistance) ? a.stoppingDistance : 0.0f, kArrival);
}
}  // namespace

// The handles die with this object while agents may live on; a null handle is what their methods
// check for.
NavMesh::Impl::~Impl() {
    for (auto& [agent, _] : agents) agent->handle_ = nullptr;
}

// The crowd and the query point into the mesh, so they go before it. wantsTarget and requested are
// left alone: after the next bake, update places each agent again and asks anew for the same
// destination.
void NavMesh::Impl::clear() {
    crowd.reset();
    query.reset();
    mesh.reset();
    polygons = 0;
    for (AgentHandle* a : inOrder) {
        a->index = -1;
        a->asked = false;
        a->placed = false;
    }
}

// Returns 0 and leaves out untouched when there is no surface, the point is not finite, or no
// polygon lies in the box around it.
dtPolyRef NavMesh::Impl::nearest(const glm::vec3& p, const float* halfExtents, glm::vec3& out) const {
    if (!query || !finite3(p)) return 0;
    dtPolyRef ref = 0;
    float at[3];
    if (dtStatusFailed(query->findNearestPoly(&p.x, halfExtents, &filter, &ref, at)) || !ref) return 0;
    out = glm::vec3(at[0], at[1], at[2]);
    return ref;
}

// Built afresh on each update, so changed agent fields take effect without a call. A stopped agent
// gets a top speed of 0 and so keeps its path; a negative or non-finite speed falls back to 3.5.
dtCrowdAgentParams NavMesh::Impl::paramsOf(const NavMeshAgent& a) const {
    auto pos = [](float v, float fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; };
    dtCrowdAgentParams p{};
    p.radius = std::max(pos(a.radius, 0.5f), 0.01f);
    p.height = std::max(pos(a.height, 2.0f), 0.01f);
    p.maxAcceleration = pos(a.acceleration, 8.0f);
    p.maxSpeed = a.isStopped() ? 0.0f : pos(a.speed, 3.5f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    return p;
}

// Does nothing for an agent that has a slot. If the position is not finite or the crowd is full,
// index stays -1 and the next update tries again. placed stays false until follow has written a
// position, so the first snap to the surface is not taken for a move by the game.
void NavMesh::Impl::place(AgentHandle& a) {
    if (!crowd || a.index >= 0) return;
    glm::vec3 p = a.agent->transform().position();
    if (!finite3(p)) return;
    dtCrowdAgentParams params = paramsOf(*a.agent);
    a.index = crowd->addAgent(&p.x, &params);
    a.applied = params;
    a.asked = false;
    a.placed = false;
}

void NavMesh::Impl::unplace(AgentHandle& a) {
    if (crowd && a.index >= 0) crowd->removeAgent(a.index);
    a.index = -1;
    a.asked = false;
    a.placed = false;
}

// Snaps the requested point to the surface and hands it to the crowd. If no polygon is near or the
// crowd refuses, wantsTarget is cleared, which setDestination returns as its answer.
void NavMesh::Impl::ask(AgentHandle& a) {
    if (!a.wantsTarget || a.asked || a.index < 0 || !crowd) return;
    const float* ext = crowd->getQueryHalfExtents();
    glm::vec3 on;
    dtPolyRef ref = nearest(a.requested, ext, on);
    if (!ref) {
        a.wantsTarget = false;
        return;
    }
    a.target = on;
    a.asked = crowd->requestMoveTarget(a.index, ref, &on.x);
    a.arrived = false;
    if (!a.asked) a.wantsTarget = false;
}

void NavMesh::Impl::update(float dt) {
    if (!crowd) return;
    for (AgentHandle* hp : inOrder) {
        AgentHandle& a = *hp;
        place(a);
        if (a.index < 0) continue;
        // Moved by the game since the last update: start again from there.
        if (a.placed && glm::length(a.agent->transform().position() - a.written) > 0.01f) {
            bool wanted = a.wantsTarget;
            unplace(a);
            place(a);
            a.wantsTarget = wanted;
        }
        dtCrowdAgentParams p = paramsOf(*a.agent);
        if (a.asked && !a.arrived) {
            // Brake so as to come to rest at the stopping distance, not past it.
            float left = a.agent->remainingDistance() - stopDistance(*a.agent);
            // From v² = 2·a·d: with acceleration 8 and 0.25 left, the limit is 2 + 0.05. The extra
            // 0.05 keeps the agent creeping, so that it does not stall just short. While a path is
            // pending the distance is infinite and no braking applies.
            if (std::isfinite(left)) p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * std::max(left, 0.0f)) + 0.05f);
        }
        // These four are enough to compare: the remaining parameters are constants or follow from
        // the radius.
        if (p.maxSpeed != a.applied.maxSpeed || p.maxAcceleration != a.applied.maxAcceleration ||
            p.radius != a.applied.radius || p.height != a.applied.height) {
            crowd->updateAgentParameters(a.index, &p);
            a.applied = p;
        }
        ask(a);
    }
    // The crowd steps all agents together, so transforms are written in a second loop. With dt 0
    // nothing steps, but agents are still placed and destinations handed over.
    if (dt > 0) crowd->update(dt, nullptr);
    for (AgentHandle* hp : inOrder)
        if (hp->index >= 0) follow(*hp, dt);
}

void NavMesh::Impl::follow(AgentHandle& a, float dt) {
    const dtCrowdAgent* ag = crowd->getAgent(a.index);
    if (!ag || !ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) return;
    Transform& t = a.agent->transform();
    glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (finite3(p)) t.setPosition(p);
    // Read back from the transform rather than taken from p, so that update compares like with
    // like and a later difference means that something else moved the agent.
    a.written = t.position();
    a.placed = true;
    glm::vec3 v(ag->vel[0], 0.0f, ag->vel[2]);
    if (a.agent->updateRotation && glm::length(v) > 0.1f && dt > 0) {
        glm::vec3 e = t.eulerAngles();
        float want = glm::degrees(std::atan2(v.x, v.z));
        // The remainder picks the short way round: from -170 to 170 is 340, which becomes -20.
        // Slow drift below 0.1 does not turn the agent.
        float diff = std::remainder(want - e.y, 360.0f);
        float turn = std::isfinite(a.agent->angularSpeed) ? std::max(a.agent->angularSpeed, 0.0f) * dt : 0.0f;
        e.y += std::clamp(diff, -turn, turn);
        t.setEulerAngles(e);
    }
    if (a.asked && !a.arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        if (a.agent->remainingDistance() <= stopDistance(*a.agent) + 0.02f) {
            a.arrived = true;
            // Ends the crowd's steering but leaves asked and arrived set, from which hasPath and
            // remainingDistance keep answering.
            crowd->resetMoveTarget(a.index);
        }
    }
}

// ---- the system -----------------------------------------------------------------------

NavMesh::NavMesh(Engine& engine) : impl_(std::make_unique<Impl>(engine)) { beginFrame(); }

NavMesh::~NavMesh() = default;

// Also called by the constructor. It tries each frame until a SceneManager exists, and hooked
// keeps the callback from being registered twice.
void NavMesh::beginFrame() {
    if (impl_->hooked) return;
    if (auto* scenes = impl_->engine.findSystem<SceneManager>()) {
        scenes->onSceneLoaded([this](const SceneEntry&) { bakeForLoadedScene(); });
        impl_->hooked = true;
    }
}

// Covers agents that appear without a baked surface. attempted limits this to one try until the
// scene unloads.
void NavMesh::afterUpdate() {
    if (!impl_->mesh && !impl_->attempted && !impl_->agents.empty()) bake();
    impl_->update(impl_->engine.time().deltaTime());
}

void NavMesh::sceneUnloading() {
    impl_->clear();
    impl_->attempted = false;
}

void NavMesh::bakeForLoadedScene() {
    auto* asked = impl_->engine.findObjectOfType<NavMeshSettings>();
    // A level with nothing to walk on that asks for no surface and has nobody to walk it (a
    // menu, the end card) has no surface to bake and nothing to say about it; an agent that
    // comes later still gets its bake.
    if (!asked && impl_->agents.empty() && !impl_->hasSurfaceGeometry()) return;
    bake();
}

bool NavMesh::bake() {
    if (auto* s = impl_->engine.findObjectOfType<NavMeshSettings>()) return bake(s->settings());
    return bake(NavMeshBuildSettings{});
}

bool NavMesh::bake(const NavMeshBuildSettings& settings) { return impl_->build(settings); }

bool NavMesh::isBaked() const { return impl_->mesh != nullptr; }

const NavMeshBuildSettings& NavMesh::settings() const { return impl_->settings; }

int NavMesh::polygonCount() const { return impl_->polygons; }

std::optional<glm::vec3> NavMesh::samplePosition(const glm::vec3& point, float maxDistance) const {
    if (!std::isfinite(maxDistance) || maxDistance <= 0) return std::nullopt;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    glm::vec3 on;
    // The search covers a box, so its corners are cut off here: with maxDistance 2, a point 1.5
    // away on both x and z is 2.12 away and refused.
    if (!impl_->nearest(point, ext, on) || glm::length(on - point) > maxDistance) return std::nullopt;
    return on;
}

std::vector<glm::vec3> NavMesh::findPath(const glm::vec3& from, const glm::vec3& to) const {
    std::vector<glm::vec3> out;
    const Impl& w = *impl_;
    if (!w.query) return out;
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    glm::vec3 a, b;
    dtPolyRef ra = w.nearest(from, ext, a), rb = w.nearest(to, ext, b);
    if (!ra || !rb) return out;
    dtPolyRef polys[256];
    int n = 0;
    if (dtStatusFailed(w.query->findPath(ra, rb, &a.x, &b.x, &w.filter, polys, &n, 256)) || n == 0) return out;
    // Detour reports success for a path that only gets as near as it can; it then ends on another
    // polygon than the goal's.
    if (polys[n - 1] != rb) return out;  // only part of the way
    float corners[256 * 3];
    int count = 0;
    w.query->findStraightPath(&a.x, &b.x, polys, n, corners, nullptr, nullptr, &count, 256);
    for (int i = 0; i < count; ++i) out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return out;
}

// Only registers the agent; the next update gives it a slot. The handle sits on the heap, so the
// raw pointers to it stay valid when the map grows.
void NavMesh::add(NavMeshAgent& a) {
    if (impl_->agents.count(&a)) return;
    auto h = std::make_unique<AgentHandle>();
    h->agent = &a;
    h->world = impl_.get();
    a.handle_ = h.get();
    impl_->inOrder.push_back(h.get());
    impl_->agents.emplace(&a, std::move(h));
}

void NavMesh::remove(NavMeshAgent& a) {
    auto it = impl_->agents.find(&a);
    if (it == impl_->agents.end()) return;
    impl_->unplace(*it->second);
    a.handle_ = nullptr;
    // Must come before the map entry is erased, which frees the handle that inOrder points to.
    std::erase(impl_->inOrder, it->second.get());
    impl_->agents.erase(it);
}

}  // namespace dusk
