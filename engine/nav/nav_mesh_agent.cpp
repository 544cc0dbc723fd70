/*
 * The agent's side of the walk: takes destinations and reports progress, while NavMesh does the
 * moving. Enabling registers the agent and gives it a handle; disabling takes it away, and the
 * methods then give neutral answers. Requests are written into the handle, and passed to the crowd
 * at once if the agent has a slot, otherwise by a later update. Progress is read from the handle's
 * flags together with the crowd's own record.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/log.h"
#include "engine/nav/detail/detour_world.h"

#include <cmath>
#include <limits>

namespace dusk {

void NavMeshAgent::reflect(Reflector<NavMeshAgent>& r) {
    r.field("speed", &NavMeshAgent::speed);
    r.field("angularSpeed", &NavMeshAgent::angularSpeed);
    r.field("acceleration", &NavMeshAgent::acceleration);
    r.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    r.field("radius", &NavMeshAgent::radius);
    r.field("height", &NavMeshAgent::height);
    r.field("updateRotation", &NavMeshAgent::updateRotation);
    r.property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::setStopped);
    r.method("setDestination", &NavMeshAgent::setDestination);
    r.method("stop", &NavMeshAgent::stop);
    r.method("resume", &NavMeshAgent::resume);
    r.method("resetPath", &NavMeshAgent::resetPath);
    r.method("hasPath", &NavMeshAgent::hasPath);
    r.method("pathPending", &NavMeshAgent::pathPending);
    r.method("remainingDistance", &NavMeshAgent::remainingDistance);
}

NavMeshAgent::~NavMeshAgent() = default;

namespace {
// Null covers no handle, no surface, no slot yet and an inactive slot alike, so callers need a
// single check.
const dtCrowdAgent* crowdAgent(const AgentHandle* h) {
    if (!h || !h->world || !h->world->crowd || h->index < 0) return nullptr;
    const dtCrowdAgent* ag = h->world->crowd->getAgent(h->index);
    return ag && ag->active ? ag : nullptr;
}
}  // namespace

bool NavMeshAgent::setDestination(const glm::vec3& target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Log::instance().error("NavMeshAgent on '" + gameObject().path() + "': a destination that is not a number was refused");
        return false;
    }
    if (!handle_) return false;
    // Chasers set the same destination every frame; that must not restart the path each time.
    if (handle_->wantsTarget && handle_->asked && glm::length(target - handle_->requested) < 1e-3f) return true;
    handle_->requested = target;
    // Stored before asking, because ask reads these flags and returns early if asked is still set.
    handle_->wantsTarget = true;
    handle_->asked = false;
    handle_->arrived = false;
    // With a slot the answer is known now: false means no surface near the target. Without one,
    // true only means that the wish is stored, and a later update may still drop it.
    if (NavMesh::Impl* w = handle_->world; w && w->crowd && handle_->index >= 0) {
        w->ask(*handle_);
        return handle_->wantsTarget;
    }
    return true;
}

// The agent's own position when it has no destination; the point as requested until the crowd has
// it, then the point on the surface.
glm::vec3 NavMeshAgent::destination() const {
    if (!handle_ || !handle_->wantsTarget) return transform().position();
    return handle_->asked ? handle_->target : handle_->requested;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = crowdAgent(handle_);
    if (!ag || !handle_->asked) return false;
    // On arrival follow resets the crowd's target, so its state is no longer valid and arrived has
    // to answer instead.
    return handle_->arrived || ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    if (!handle_ || !handle_->wantsTarget) return false;
    if (!handle_->asked) return true;
    const dtCrowdAgent* ag = crowdAgent(handle_);
    if (!ag || handle_->arrived) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    // Infinity rather than 0, so that a test for being close enough cannot pass before the path is
    // known.
    if (pathPending()) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = crowdAgent(handle_);
    if (!ag || !handle_->asked) return 0.0f;
    glm::vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    // With no corners to follow, the straight line to the target is the best measure.
    if (handle_->arrived || ag->ncorners == 0) return glm::length(handle_->target - at);
    float sum = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        glm::vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        sum += glm::length(c - at);
        at = c;
    }
    // The crowd knows only the next few corners. If the last is not the end, the rest is added as
    // a straight line, so the sum can fall short of the true walk: corners 3 and 4 apart with 5
    // left give 12.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) sum += glm::length(handle_->target - at);
    return sum;
}

glm::vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = crowdAgent(handle_);
    return ag ? glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = crowdAgent(handle_);
    return ag ? glm::vec3(ag->dvel[0], ag->dvel[1], ag->dvel[2]) : glm::vec3(0.0f);
}

// Unlike stopping, this drops the destination itself, so neither a new bake nor a new slot brings
// it back.
void NavMeshAgent::resetPath() {
    if (!handle_) return;
    handle_->wantsTarget = false;
    handle_->asked = false;
    handle_->arrived = false;
    if (NavMesh::Impl* w = handle_->world; w && w->crowd && handle_->index >= 0) w->crowd->resetMoveTarget(handle_->index);
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = crowdAgent(handle_);
    return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

void NavMeshAgent::onEnable() { engine().system<NavMesh>().add(*this); }

void NavMeshAgent::onDisable() {
    // Looked up as a pointer, so disabling does nothing when no NavMesh is found.
    if (auto* n = engine().findSystem<NavMesh>()) n->remove(*this);
}

}  // namespace dusk
