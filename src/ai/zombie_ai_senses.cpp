// How the monster notices the player, and when it counts as arrived.
#include "src/ai/zombie_ai.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace {
dusk::LayerMask maskOf(int bits) { return dusk::LayerMask(static_cast<std::uint32_t>(bits)); }
}  // namespace

bool ZombieAI::playerCrouching() const {
    dusk::Component* controller = player_ ? player_->getComponent("PlayerController") : nullptr;
    if (!controller) return false;
    return dusk::getField(*controller, "state").asInt() == 1;
}

bool ZombieAI::SearchForPlayer() {
    if (!player_) return false;
    auto& physics = engine().system<dusk::PhysicsWorld>();
    auto hit = physics.linecast(transform().position(), player_->transform().position(), maskOf(SearchMask));
    if (!hit || hit->gameObject != player_.get()) return false;
    if (playerDistance > seeDistance) return false;
    return isAttracted || IsLookingAtPlayer() || IsPlayerClose();
}

// The angle is taken as (1 - cos) x 90, which is the true angle only at 0, 90 and 180
// degrees: the cone is a little wider than the figure says between them.
bool ZombieAI::IsLookingAtPlayer() const {
    if (!player_) return false;
    const float fov = std::min(zombieFOVAngle, 359.9999f);
    const glm::vec3 toPlayer = player_->transform().position() - transform().position();
    if (glm::dot(toPlayer, toPlayer) <= 0.0f) return true;  // standing on the monster: no direction to miss
    const float c = glm::dot(transform().forward(), glm::normalize(toPlayer));
    return (1.0f - c) * 90.0f <= fov * 0.5f;
}

bool ZombieAI::IsPlayerClose() {
    glm::vec3 centre = transform().position();
    if (auto* capsule = gameObject().getComponent<dusk::CapsuleCollider>()) centre += capsule->center;
    auto& physics = engine().system<dusk::PhysicsWorld>();
    return physics.checkSphere(centre, closeRadius, maskOf(PlayerMask)) && !playerStealth;
}

// The path agent settles a few centimetres outside its stopping distance; measured exactly,
// the monster would wait forever for an arrival that has already happened.
constexpr float kArrivalSlack = 0.1f;

// A goal behind a closed door or under a beam it cannot pass is walked to as near as the
// surface allows; standing there counts as arrived, or the monster would wait there for the
// rest of the level.
constexpr float kStalledSeconds = 1.0f;

bool ZombieAI::pathComplete() const {
    if (!agent_) return true;
    const dusk::NavMeshAgent& nav = *agent_;
    const float reach = std::max(nav.stoppingDistance, 0.0f) + kArrivalSlack;
    if (glm::distance(nav.destination(), nav.transform().position()) > reach) return stalledFor_ >= kStalledSeconds;
    const glm::vec3 v = nav.velocity();
    return !nav.hasPath() || glm::dot(v, v) <= 0.05f;
}

// Counts from the moment the agent stops moving toward the goal it has now; a new goal (a
// chase step, the next waypoint) starts the count again.
void ZombieAI::watchForStall() {
    const dusk::NavMeshAgent* nav = agent_.get();
    if (!nav) return;
    const glm::vec3 goal = nav->destination();
    const bool sameGoal = glm::distance(goal, stallGoal_) < 0.05f;
    stallGoal_ = goal;
    const bool standing = !nav->isStopped() && !nav->pathPending() && glm::dot(nav->velocity(), nav->velocity()) <= 0.05f;
    stalledFor_ = sameGoal && standing ? stalledFor_ + engine().time().deltaTime() : 0.0f;
}
