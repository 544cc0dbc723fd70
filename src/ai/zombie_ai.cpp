/*
 * Decides each frame what the monster does, in a fixed order: strike a player within reach, let a
 * playing attack finish, chase a player it notices, search where he was lost, or follow the route.
 * The flags playerChased, goLastPos and patrol carry the stage of that sequence from one frame to
 * the next. Timed pauses run as coroutines, which a strike or a chase stops. NPCHealth feeds in
 * damage through damageTaken and turns the brain off and on through StateMachine.
 */
#include "src/ai/zombie_ai.h"

#include "src/ai/attack_trigger.h"
#include "src/ai/npc_health.h"
#include "src/ai/number_text.h"
#include "src/ai/patrol_point.h"
#include "src/ai/waypoint_group.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/platform/rumble.h"


using ai_detail::boolText;
using ai_detail::numberText;

void ZombieAI::reflect(dusk::Reflector<ZombieAI>& r) {
    r.field("zombieAnimator", &ZombieAI::zombieAnimator);
    r.field("SearchMask", &ZombieAI::SearchMask);
    r.field("PlayerMask", &ZombieAI::PlayerMask);
    r.field("AttackCollider", &ZombieAI::AttackCollider);
    r.field("Waypoints", &ZombieAI::Waypoints);
    r.field("zombieFOVAngle", &ZombieAI::zombieFOVAngle);
    r.field("closeRadius", &ZombieAI::closeRadius);
    r.field("seeDistance", &ZombieAI::seeDistance);
    r.field("inteligence", &ZombieAI::inteligence);
    r.field("walkSpeed", &ZombieAI::walkSpeed);
    r.field("runSpeed", &ZombieAI::runSpeed);
    r.field("patrolPointDetect", &ZombieAI::patrolPointDetect);
    r.field("patrolTime", &ZombieAI::patrolTime);
    r.field("patrolPointTime", &ZombieAI::patrolPointTime);
    r.field("randomPatrol", &ZombieAI::randomPatrol);
    r.field("waypointPatrol", &ZombieAI::waypointPatrol);
    r.field("AttackDamage", &ZombieAI::AttackDamage);
    r.field("playerDistance", &ZombieAI::playerDistance);
    r.field("playerStealth", &ZombieAI::playerStealth);
    r.field("lasSeenPos", &ZombieAI::lasSeenPos);
    r.field("patrolPointPos", &ZombieAI::patrolPointPos);
    r.field("path", &ZombieAI::path);
    r.field("patrolRandomTime", &ZombieAI::patrolRandomTime);
    r.field("isAttracted", &ZombieAI::isAttracted);
    r.field("playerChased", &ZombieAI::playerChased);
    r.field("increase", &ZombieAI::increase);
    r.field("patrol", &ZombieAI::patrol);
    r.field("patrolPending", &ZombieAI::patrolPending);
    r.field("goLastPos", &ZombieAI::goLastPos);
    r.field("isDead", &ZombieAI::isDead);
    r.method("SearchForPlayer", &ZombieAI::SearchForPlayer);
    r.method("IsLookingAtPlayer", &ZombieAI::IsLookingAtPlayer);
    r.method("IsPlayerClose", &ZombieAI::IsPlayerClose);
    r.method("pathComplete", &ZombieAI::pathComplete);
    r.method("WaypointSequence", &ZombieAI::WaypointSequence);
    r.method("NextWaypoint", &ZombieAI::NextWaypoint);
    r.method("Patrol", &ZombieAI::Patrol);
    r.method("GoToPatrolPoint", &ZombieAI::GoToPatrolPoint);
    r.method("AttackPlayer", &ZombieAI::AttackPlayer);
    r.method("StateMachine", &ZombieAI::StateMachine);
    r.method("GoZombiePatrol", &ZombieAI::GoZombiePatrol);
    // The exposed name leads to the wrapper that takes one list, not to the method of the same
    // name that takes two vectors.
    r.method("GoZombiePatrolPoint", &ZombieAI::goZombiePatrolPointNamed);
    r.method("GetZombieData", &ZombieAI::GetZombieData);
}

void ZombieAI::awake() {
    agent_ = gameObject().getComponent<dusk::NavMeshAgent>();
    player_ = engine().findWithTag("Player");
    // Cleared first, so that running awake again does not enter the points twice.
    patrolPoints_.clear();
    for (auto* point : engine().findObjectsOfType<PatrolPoint>()) patrolPoints_.emplace_back(point);
    npcHealth_ = gameObject().getComponent<NPCHealth>();
}

void ZombieAI::update() {
    // The state before this frame's parameter changes: a swing still playing is seen here.
    const std::string current = zombieAnimator && zombieAnimator->enabled() ? zombieAnimator->currentStateName() : "";
    if (!npcHealth_ || !player_ || isDead) return;
    watchForStall();
    dusk::NavMeshAgent* nav = agent_.get();
    const glm::vec3 playerPos = player_->transform().position();
    playerDistance = glm::distance(transform().position(), playerPos);
    playerStealth = playerCrouching();

    // Reach outranks everything else. patrol has to be cleared along with the coroutines: left
    // true, it would keep the last branch of update from calling WaypointSequence.
    if (AttackCollider && AttackCollider->PlayerInTrigger) {
        stopAllCoroutines();
        patrol = false;
        if (nav) nav->stop();
        SetAnimatorState("isAttacking", true, true);
        return;
    }
    // The player has left the reach but the swing is still playing. Running is requested for
    // afterwards, and the early return comes before resume, so the agent stays stopped until the
    // Attack state is over.
    if (current == "Attack") {
        SetAnimatorState("isRunning", true, true);
        return;
    }
    if (nav) nav->resume();
    // With nonzero inteligence, a hit attracts the monster even if it has not noticed the player.
    // damageTaken stays set until a search ends.
    if (inteligence != 0 && npcHealth_->damageTaken && !isAttracted) isAttracted = true;

    if (SearchForPlayer()) {
        stopAllCoroutines();
        playerChased = true;
        if (inteligence != 0) isAttracted = true;
        patrol = false;
        SetAnimatorState("isRunning", true, true);
        // Renewed on every frame of the chase, so when the player is lost it holds the place where
        // he was last noticed.
        lasSeenPos = playerPos;
        if (nav) {
            nav->setDestination(lasSeenPos);
            nav->speed = runSpeed;
        }
        // Forgets the previous search: zero means no patrol point, and the cleared goLastPos lets
        // the next loss send the monster to the new last seen position.
        patrolPointPos = glm::vec3(0.0f);
        goLastPos = false;
    } else if (playerChased) {
        search();
    } else if (!patrol) {
        WaypointSequence();
    }
}

// Lost the player: his last seen position first, then perhaps a patrol point that held him.
void ZombieAI::search() {
    dusk::NavMeshAgent* nav = agent_.get();
    // Gives the order to walk to the last seen position once per loss, not on every frame of the
    // search.
    if (!goLastPos) {
        if (nav) nav->setDestination(lasSeenPos);
        goLastPos = true;
    }
    // Repeated on each frame of the walk, so a point the player passes through before the monster
    // arrives still counts. If several hold him, the last one in the list wins.
    for (auto& point : patrolPoints_)
        if (point && point->InTrigger) patrolPointPos = point->transform().position();
    // Until the agent arrives, the flags stay as they are and the next frame without a sighting
    // comes back here.
    if (!pathComplete()) return;
    if (inteligence != 0) {
        if (patrolPointPos != glm::vec3(0.0f)) {
            // Measured from where the player was last seen, not from the monster. With
            // patrolPointDetect at 10, a point 8 away is searched, while one 12 away is passed
            // over and the chase simply ends below.
            const float d = glm::distance(lasSeenPos, patrolPointPos);
            dusk::Debug::Log("Current distance: " + numberText(d) + " Detect at: " + numberText(patrolPointDetect));
            if (d <= patrolPointDetect) {
                dusk::Debug::Log("Setting Destination to Patrol Point");
                setOff("isWalking", walkSpeed, patrolPointPos);
                startCoroutine(GoToPatrolPoint());
                // Wipes earlier visits as the search sets off, so a raised flag means a monster
                // has come near a point since then.
                for (auto& point : patrolPoints_)
                    if (point) point->zombieInTrigger = false;
            }
        }
    } else {
        // With inteligence at 0 the patrol points are not considered; the monster starts Patrol at
        // the end of the trail.
        startCoroutine(Patrol(patrolTime));
        SetAnimatorState("Patrol", true, true);
    }
    // The chase ends here whichever way the search was settled. With playerChased false, later
    // frames without a sighting fall through to the route.
    isAttracted = false;
    playerChased = false;
    npcHealth_->damageTaken = false;
}

// With disableOthers, the four movement flags are cleared before the requested one is set. The
// order matters: clearing afterwards would also wipe the new state, since it is usually one of the
// four.
void ZombieAI::SetAnimatorState(const std::string& parameter, bool state, bool disableOthers) {
    if (!zombieAnimator) return;
    if (disableOthers)
        for (const char* name : {"Patrol", "isRunning", "isWalking", "isAttacking"}) zombieAnimator->setBool(name, false);
    zombieAnimator->setBool(parameter, state);
}

void ZombieAI::AttackPlayer() {
    // Rolled before the reach is checked, so a miss also draws from the shared random source.
    const float damage = engine().random().range(AttackDamage.x, AttackDamage.y);
    if (AttackCollider && AttackCollider->PlayerInTrigger && player_) {
        // The player's health is reached by component and method name, so this code does not
        // depend on its type. If either lookup fails, no damage is dealt, yet the rumble still
        // plays.
        if (dusk::Component* health = player_->getComponent("HealthManager"))
            if (const dusk::MethodInfo* hit = health->typeInfo().findMethod("ApplyDamage"))
                hit->invoke(static_cast<void*>(health), dusk::Value(damage));
        // The blow lands in the player's hands too: heavy and short.
        engine().system<dusk::Rumble>().play(0.9f, 0.6f, 0.35f, "hit");
    }
    dusk::Debug::Log("Damage");
}

// NPCHealth calls this from Ragdoll, with true for a living monster and false for a dead one.
// isDead makes update return early, which would leave the animator and agent running, so both are
// switched here as well.
void ZombieAI::StateMachine(bool enabled) {
    if (enabled) stopAllCoroutines();
    isDead = !enabled;
    if (zombieAnimator) zombieAnimator->setEnabled(enabled);
    if (agent_) agent_->setStopped(!enabled);
}

void ZombieAI::GoZombiePatrol() {
    stopAllCoroutines();
    // Drops the old path first, so the agent does not keep heading for its former goal if the
    // route gives no waypoint.
    if (agent_) agent_->resetPath();
    patrolPending = true;
    dusk::GameObject* waypoint = waypointAt(path);
    SetAnimatorState("isWalking", true, true);
    if (agent_) agent_->speed = walkSpeed;
    if (waypoint && agent_) agent_->setDestination(waypoint->transform().position());
    increase = false;
}

void ZombieAI::GoZombiePatrolPoint(glm::vec3 patrolPoint, glm::vec3 lastPos) {
    stopAllCoroutines();
    if (agent_) agent_->resetPath();
    patrolPointPos = patrolPoint;
    lasSeenPos = lastPos;
    // With both flags set, the next frame without a sighting enters search past its first step, so
    // no walk to lasSeenPos is ordered. That position then serves for the distance check against
    // the patrol point.
    goLastPos = true;
    playerChased = true;
}

void ZombieAI::goZombiePatrolPointNamed(dusk::Value points) {
    const auto& list = points.asList();
    // Order counts as well as length: the first entry is the patrol point, the second the last
    // seen position. A list of any other length throws before the monster's state is touched.
    if (list.size() != 2) throw dusk::TypeError("GoZombiePatrolPoint takes [patrol point, last seen position]");
    GoZombiePatrolPoint(dusk::Codec<glm::vec3>::decode(list[0]), dusk::Codec<glm::vec3>::decode(list[1]));
}

// Returns sixteen unlabelled strings, so readers depend on their order: counting from 0, health is
// entry 4, the waypoint index entry 6 and the turn about the y axis entry 15. The monster's own
// position and angle are relative to its parent, while update and search record the two remembered
// positions in world space. Without a health component, entry 4 is "0".
std::vector<std::string> ZombieAI::GetZombieData() const {
    const glm::vec3 local = transform().localPosition();
    return {boolText(isDead),
            numberText(local.x),
            numberText(local.y),
            numberText(local.z),
            npcHealth_ ? std::to_string(npcHealth_->Health) : "0",
            boolText(isAttracted),
            std::to_string(path),
            boolText(patrolPending),
            boolText(patrol),
            numberText(patrolPointPos.x),
            numberText(patrolPointPos.y),
            numberText(patrolPointPos.z),
            numberText(lasSeenPos.x),
            numberText(lasSeenPos.y),
            numberText(lasSeenPos.z),
            numberText(transform().localEulerAngles().y)};
}
