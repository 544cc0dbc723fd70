/*
 * Builds the world the monster tests run in and gives them helpers to change it and move time on.
 * The constructor sets up the floor, the player and an empty route; a test then adds waypoints,
 * walls or patrol points and calls makeMonster, which wires the brain to its animator, reach,
 * health and route. The engine creates the objects, and the fixture keeps plain pointers to the
 * ones the tests inspect; those for the monster stay null until makeMonster runs. Time moves in
 * fixed frames of 0.02 seconds through step, wait and runUntil.
 */
#pragma once
// A small floor with a monster, its reach, its ragdoll bones and a route, and a player made
// of a character capsule with stand-ins for the controller's posture and the health that
// takes the hits.
#include "src/ai/attack_trigger.h"
#include "src/ai/npc_health.h"
#include "src/ai/patrol_point.h"
#include "src/ai/waypoint_group.h"
#include "src/ai/zombie_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ai_test {
namespace {

class PlayerController : public dusk::Component {
    DUSK_COMPONENT(PlayerController)
public:
    int state = 0;
};
void PlayerController::reflect(dusk::Reflector<PlayerController>& r) { r.field("state", &PlayerController::state); }

class HealthManager : public dusk::Component {
    DUSK_COMPONENT(HealthManager)
public:
    // One entry per blow in order of arrival, so a test can tell a miss (no new entry) from a weak
    // hit.
    std::vector<float> hits;
    void ApplyDamage(float damage) { hits.push_back(damage); }
};
void HealthManager::reflect(dusk::Reflector<HealthManager>& r) { r.method("ApplyDamage", &HealthManager::ApplyDamage); }

// Bit positions for the masks below: layer 8 becomes 1 << 8 = 256 and layer 10 becomes 1 << 10 =
// 1024. Each kind of object has its own layer so that a mask can pick it out.
constexpr int kPlayerLayer = 8;
constexpr int kMonsterLayer = 9;
constexpr int kWallLayer = 10;
constexpr int kFloorLayer = 11;

struct MonsterScene : ::testing::Test {
    // Declared ahead of the engine so that it is constructed first and destroyed last, and so
    // exists for the engine's whole life.
    dusk::LogCapture log;
    dusk::Engine engine;
    dusk::GameObject* player = nullptr;
    dusk::GameObject* monster = nullptr;
    dusk::GameObject* route = nullptr;
    PlayerController* posture = nullptr;
    HealthManager* health = nullptr;
    ZombieAI* ai = nullptr;
    NPCHealth* hp = nullptr;
    AttackTrigger* reach = nullptr;
    dusk::NavMeshAgent* agent = nullptr;
    dusk::Animator* animator = nullptr;
    dusk::GameObject* key = nullptr;

    MonsterScene() {
        auto& floor = engine.createObject("Floor");
        floor.setLayer(kFloorLayer);
        auto* plane = floor.addComponent<dusk::PlaneCollider>();
        plane->infinite = false;
        plane->size = {40, 40};
        player = &engine.createObject("Player");
        player->setTag("Player");
        player->setLayer(kPlayerLayer);
        player->addComponent<dusk::CharacterController>()->height = 1.8f;
        posture = player->addComponent<PlayerController>();
        health = player->addComponent<HealthManager>();
        engine.createObject("MainCamera", player).setTag("MainCamera");
        // Thirty away is well past the seeDistance of 12, so a monster near the origin sees no one
        // until a test moves the player.
        placePlayer({0, 0, 30});
        route = &engine.createObject("Route");
        route->addComponent<WaypointGroup>();
    }

    // Takes the spot under the feet and lifts the transform by 1. A caller that starts from the
    // transform's own position has to take that 1 off again.
    void placePlayer(glm::vec3 feet) { player->transform().setPosition(feet + glm::vec3(0, 1, 0)); }
    dusk::GameObject& waypoint(glm::vec3 at) {
        auto& w = engine.createObject("Waypoint", route);
        w.transform().setPosition(at);
        return w;
    }
    // `at` is the middle of the box, so y 1 with a height of 2 stands on the floor. The layer is
    // in the brain's SearchMask, which lets a wall hide the player.
    dusk::GameObject& wall(glm::vec3 at, glm::vec3 size) {
        auto& w = engine.createObject("Wall");
        w.setLayer(kWallLayer);
        w.transform().setPosition(at);
        w.addComponent<dusk::BoxCollider>()->size = size;
        return w;
    }
    PatrolPoint& patrolPoint(glm::vec3 at, float radius) {
        auto& o = engine.createObject("PatrolPoint");
        o.transform().setPosition(at);
        auto* p = o.addComponent<PatrolPoint>();
        p->radius = radius;
        p->PlayerMask = 1 << kPlayerLayer;
        p->ZombieMask = 1 << kMonsterLayer;
        return *p;
    }

    // Each bool leads from Any to one state, so a test can read the brain's choice from either the
    // parameter or the state name. Idle has no link into it. Attack has to stay at index 3, where
    // a test attaches its clip.
    static dusk::AnimatorController controller() {
        dusk::AnimatorController c;
        c.states = {{"Idle", {}, 1, true}, {"Walk", {}, 1, true}, {"Run", {}, 1, true},
                    {"Attack", {}, 1, true}, {"Look", {}, 1, true}};
        const std::pair<const char*, const char*> links[] = {
            {"Patrol", "Look"}, {"isWalking", "Walk"}, {"isRunning", "Run"}, {"isAttacking", "Attack"}};
        for (auto [parameter, state] : links) {
            c.parameters.push_back({parameter, dusk::AnimatorParameterType::Bool, 0});
            c.transitions.push_back({"Any", state, {{dusk::AnimatorConditionMode::If, parameter, 0}}, false, 1, 0.1f, false});
        }
        return c;
    }

    // Bones come from the level set up as animated ones: kinematic triggers.
    static void bone(dusk::GameObject& o, glm::vec3 size) {
        auto* body = o.addComponent<dusk::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* box = o.addComponent<dusk::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
    }

    // Everything the monster finds at creation must exist before it wakes, so it is built
    // inactive and switched on at the end. `T` is the brain's type.
    template <class T = ZombieAI>
    T& makeMonster(glm::vec3 at) {
        monster = &engine.createObject("Monster");
        monster->setActive(false);
        monster->setLayer(kMonsterLayer);
        monster->transform().setPosition(at);
        agent = monster->addComponent<dusk::NavMeshAgent>();
        agent->angularSpeed = 720;
        agent->acceleration = 40;
        monster->addComponent<dusk::CapsuleCollider>()->center = {0, 1, 0};
        animator = monster->addComponent<dusk::Animator>();
        animator->controller = controller();
        auto& hips = engine.createObject("Hips", monster);
        hips.transform().setLocalPosition({0, 1, 0});
        bone(hips, {0.4f, 0.4f, 0.4f});
        auto& leg = engine.createObject("Leg", &hips);
        leg.transform().setLocalPosition({0, -0.5f, 0});
        bone(leg, {0.2f, 0.6f, 0.2f});
        auto& volume = engine.createObject("AttackVolume", monster);
        // Reaches from 0.25 to 1.75 in front of the monster: centre 1, half depth 0.75. A player
        // 1.2 ahead is inside it.
        volume.transform().setLocalPosition({0, 1, 1});
        auto* box = volume.addComponent<dusk::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.5f, 2, 1.5f};
        reach = volume.addComponent<AttackTrigger>();
        key = &engine.createObject("Key");
        key->setActive(false);
        hp = monster->addComponent<NPCHealth>();
        hp->Health = 100;
        hp->Hips = &hips;
        hp->key = key;
        T* brain = monster->addComponent<T>();
        brain->zombieAnimator = animator;
        // Walls count here but not in PlayerMask, so a wall standing in between can be what a
        // search meets first.
        brain->SearchMask = (1 << kPlayerLayer) | (1 << kWallLayer);
        brain->PlayerMask = 1 << kPlayerLayer;
        brain->AttackCollider = reach;
        brain->Waypoints = route->getComponent<WaypointGroup>();
        brain->zombieFOVAngle = 90;
        brain->closeRadius = 2;
        brain->seeDistance = 12;
        brain->walkSpeed = 2;
        brain->runSpeed = 4;
        brain->patrolPointDetect = 6;
        // Upper bound of the pause at a waypoint, which the tests expect from 1 up to but not
        // including 3; it is also the full wait at a last seen position.
        brain->patrolTime = 3;
        brain->patrolPointTime = 2;
        brain->AttackDamage = {10, 20};
        ai = brain;
        monster->setActive(true);
        return *brain;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
    // Adding 0.5 rounds to the nearest frame; a quotient such as 144.9999 would otherwise be cut
    // to 144.
    void wait(double seconds) { step(static_cast<int>(seconds / 0.02 + 0.5)); }
    // Runs frames until `done` holds or `seconds` pass; false when it never did.
    template <class F>
    bool runUntil(F done, double seconds) {
        // `done` is asked before each frame and once after the last, so a condition that already
        // holds costs no frame. One second allows 50 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // The first log line that starts with `prefix`, or "".
    std::string logLine(const std::string& prefix) const {
        for (auto& t : log.texts())
            if (t.rfind(prefix, 0) == 0) return t;
        return "";
    }
    glm::vec3 monsterAt() const { return monster->transform().position(); }
    float flatDistance(glm::vec3 a, glm::vec3 b) const { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    bool animatorOn(const char* parameter) const { return animator->getBool(parameter); }
};

}  // namespace
}  // namespace ai_test
