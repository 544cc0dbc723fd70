#pragma once
// The monster's brain: walks a route of waypoints, notices the player by sight, closeness
// or being hurt, chases, strikes when the player is within reach, and after losing him
// goes to where he was last seen (and, when clever, to a patrol point near there) before
// taking up its route again. Decisions are made afresh every frame; pauses are timed
// sequences that a chase or an attack cuts short.
//
// ZombieAI1 is the same brain under the name the newer levels use.
#include "engine/core/core.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace dusk {
class Animator;
class NavMeshAgent;
}  // namespace dusk
class AttackTrigger;
class WaypointGroup;
class PatrolPoint;
class NPCHealth;

class ZombieAI : public dusk::Component {
    DUSK_COMPONENT(ZombieAI)
public:
    // ---- tunables: all come from the level
    dusk::Ref<dusk::Animator> zombieAnimator;
    int SearchMask = 0;  // layer bits that block or carry the line of sight
    int PlayerMask = 0;  // layer bits that count as the player for the closeness sphere
    dusk::Ref<AttackTrigger> AttackCollider;
    dusk::Ref<WaypointGroup> Waypoints;
    float zombieFOVAngle = 0.0f;
    float closeRadius = 0.0f;
    float seeDistance = 0.0f;
    int inteligence = 0;
    float walkSpeed = 0.0f, runSpeed = 0.0f;
    float patrolPointDetect = 0.0f;
    int patrolTime = 0;
    int patrolPointTime = 0;
    bool randomPatrol = false;
    bool waypointPatrol = false;
    glm::vec2 AttackDamage{0.0f};

    // ---- run-time state
    float playerDistance = 0.0f;
    bool playerStealth = false;
    glm::vec3 lasSeenPos{0.0f};
    glm::vec3 patrolPointPos{0.0f};  // zero: no point to search
    int path = 0;
    int patrolRandomTime = 0;
    bool isAttracted = false;
    bool playerChased = false;
    bool increase = false;
    bool patrol = false;
    bool patrolPending = false;
    bool goLastPos = false;
    bool isDead = false;

    void awake() override;
    void update() override;

    void SetAnimatorState(const std::string& parameter, bool state, bool disableOthers);
    bool SearchForPlayer();
    bool IsLookingAtPlayer() const;
    bool IsPlayerClose();
    bool pathComplete() const;
    void WaypointSequence();
    void NextWaypoint();
    dusk::Routine Patrol(int Time);
    dusk::Routine GoToPatrolPoint();
    void AttackPlayer();
    void StateMachine(bool enabled);
    void GoZombiePatrol();
    void GoZombiePatrolPoint(glm::vec3 patrolPoint, glm::vec3 lastPos);
    std::vector<std::string> GetZombieData() const;

private:
    // The level's console form: a list of the patrol point and the last seen position.
    void goZombiePatrolPointNamed(dusk::Value points);
    void setOff(const std::string& animatorState, float speed, const glm::vec3& destination);
    void search();
    bool playerCrouching() const;
    // The current waypoint, or null (reported once) when the route cannot give one.
    dusk::GameObject* waypointAt(int index);
    void watchForStall();

    dusk::Ref<dusk::NavMeshAgent> agent_;
    dusk::Ref<dusk::GameObject> player_;
    std::vector<dusk::Ref<PatrolPoint>> patrolPoints_;
    dusk::Ref<NPCHealth> npcHealth_;
    bool routeReported_ = false;
    float stalledFor_ = 0.0f;  // seconds the agent has stood still short of its destination
    glm::vec3 stallGoal_{0.0f};
};
