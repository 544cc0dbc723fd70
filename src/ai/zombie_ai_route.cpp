// The route: waypoints, the pauses at them and the search at a patrol point.
#include "src/ai/zombie_ai.h"

#include "src/ai/waypoint_group.h"

#include "engine/nav/nav_mesh_agent.h"


// Gives null when there is no route, the index is off it or the slot is empty, so callers must
// check. The sign is tested before the cast, which would turn -1 into a huge index.
dusk::GameObject* ZombieAI::waypointAt(int index) {
    const auto* list = Waypoints ? &Waypoints->waypoints : nullptr;
    if (list && index >= 0 && static_cast<size_t>(index) < list->size() && (*list)[static_cast<size_t>(index)])
        return (*list)[static_cast<size_t>(index)].get();
    // A broken route is the level's fault; say so once rather than every frame.
    if (!routeReported_)
        dusk::Debug::LogError(gameObject().name() + ": waypoint " + std::to_string(index) +
                              " is not on the route (" + std::to_string(list ? list->size() : 0) + " waypoints)");
    routeReported_ = true;
    return nullptr;
}

void ZombieAI::setOff(const std::string& animatorState, float speed, const glm::vec3& destination) {
    SetAnimatorState(animatorState, true, true);
    if (!agent_) return;
    agent_->speed = speed;
    agent_->setDestination(destination);
}

// Does nothing until the agent has arrived. With waypointPatrol the calls alternate: one starts
// the pause, and once Patrol has cleared patrolPending the next sets off for the waypoint at path.
void ZombieAI::WaypointSequence() {
    if (!pathComplete()) return;
    if (waypointPatrol && patrolPending) {
        SetAnimatorState("Patrol", true, true);
        // At least a second, even when the level asks for pauses of under one.
        patrolRandomTime = engine().random().range(1, patrolTime);
        startCoroutine(Patrol(patrolRandomTime));
    } else {
        dusk::GameObject* waypoint = waypointAt(path);
        if (!waypoint) return;
        setOff("isWalking", walkSpeed, waypoint->transform().position());
        // Lets the NextWaypoint call below advance path once. The pause branch leaves increase
        // raised, so an ordered route does not skip a waypoint while pausing.
        increase = false;
    }
    if (waypointPatrol) patrolPending = true;
    NextWaypoint();
}

void ZombieAI::NextWaypoint() {
    const int count = Waypoints ? static_cast<int>(Waypoints->waypoints.size()) : 0;
    if (randomPatrol) {
        if (count >= 2) {
            path = engine().random().range(0, count);
        } else {
            path = path == count - 1 ? 0 : path + 1;
        }
    } else if (path < count && !increase) {
        // With three waypoints path runs 0, 1, 2 and back to 0.
        path = path + 1 >= count ? 0 : path + 1;
        increase = true;
    }
}

dusk::Routine ZombieAI::Patrol(int Time) {
    patrol = true;
    co_await dusk::WaitForSeconds(Time);
    patrol = false;
    // Cleared only after the wait, so the next WaypointSequence walks on instead of pausing again.
    patrolPending = false;
}

dusk::Routine ZombieAI::GoToPatrolPoint() {
    // Raised before the walk, not just for the pause, so patrol covers the whole trip to the
    // point.
    patrol = true;
    co_await dusk::WaitUntil([this] { return pathComplete(); });
    SetAnimatorState("Patrol", true, true);
    co_await dusk::WaitForSeconds(patrolPointTime);
    patrol = false;
    patrolPointPos = glm::vec3(0.0f);
}
