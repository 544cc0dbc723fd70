/*
 * Exercises the monster's brain, its health and its strike volumes by running short scenes and
 * reading back the results. A test places waypoints, walls and the player, creates the monster,
 * sets the brain's options and then lets frames pass. Outcomes are read from the brain's fields,
 * the animator's bools, the agent's destination, the log and the list of hits on the player. The
 * groups follow the monster from patrol through sight, chase and losing the player to its death,
 * and end with calls made by name.
 */
#include "tests/src/ai/monster_scene.h"

#include "src/ai/attack_triger.h"
#include "src/ai/zombie_ai1.h"

#include "engine/platform/rumble.h"

#include <cmath>
#include <memory>

using namespace ai_test;

namespace {

struct Patrolling : MonsterScene {};

TEST_F(Patrolling, WalksTheRouteInOrderAndPausesAtEachWaypoint) {
    const glm::vec3 points[] = {{4, 0, 0}, {4, 0, 4}, {-4, 0, 4}};
    for (auto p : points) waypoint(p);
    ZombieAI& brain = makeMonster({0, 0, 0});
    brain.waypointPatrol = true;
    step();
    EXPECT_TRUE(animatorOn("isWalking"));
    EXPECT_EQ(brain.path, 1);  // already moved on while walking to the first
    for (int leg = 0; leg < 4; ++leg) {
        const glm::vec3 target = points[leg % 3];
        ASSERT_TRUE(runUntil([&] { return brain.patrol; }, 15)) << "leg " << leg;
        EXPECT_LT(flatDistance(monsterAt(), target), 0.5f) << "leg " << leg;
        EXPECT_TRUE(animatorOn("Patrol"));
        EXPECT_GE(brain.patrolRandomTime, 1);
        EXPECT_LT(brain.patrolRandomTime, 3);
        // Stops a tenth of a second before the pause should end: with a pause of 2 the monster
        // must still be waiting at 1.9 and be walking within a second after that.
        wait(brain.patrolRandomTime - 0.1);
        EXPECT_TRUE(brain.patrol) << "pause cut short";
        ASSERT_TRUE(runUntil([&] { return animatorOn("isWalking"); }, 1));
        // `path` is one past the waypoint being walked to. Leaving the first (leg 0) it heads for
        // index 1 and `path` is 2; after leg 1 it heads for 2 and `path` wraps to 0.
        EXPECT_EQ(brain.path, (leg + 2) % 3);
    }
}

TEST_F(Patrolling, WithoutPausesSetsOffAtOnceAndOneRandomWaypointStaysZero) {
    waypoint({3, 0, 0});
    waypoint({-3, 0, 0});
    ZombieAI& brain = makeMonster({0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return flatDistance(monsterAt(), {3, 0, 0}) < 0.3f; }, 10));
    ASSERT_TRUE(runUntil([&] { return flatDistance(monsterAt(), {-3, 0, 0}) < 0.3f; }, 10));
    EXPECT_FALSE(brain.patrol);

    engine.destroy(*route->children()[1]);
    brain.randomPatrol = true;
    brain.path = 0;
    step(2);
    // With a single waypoint left, 0 is the only valid index, so each random pick has to return it
    // again.
    for (int i = 0; i < 5; ++i) {
        brain.NextWaypoint();
        EXPECT_EQ(brain.path, 0);
    }
}

// A waypoint walled off from the rest of the floor is walked to as near as the surface
// allows; standing there counts as arrived, and the route goes on.
TEST_F(Patrolling, AWaypointItCannotReachIsGivenUpAtTheNearestSpot) {
    // As wide as the 40 of the floor, so there is no way round. Its near face is at 5 - 0.15 =
    // 4.85.
    wall({0, 1, 5}, {40, 2, 0.3f});
    waypoint({0, 0, 2});
    waypoint({0, 0, 10});
    waypoint({4, 0, -4});
    ZombieAI& brain = makeMonster({0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return flatDistance(monsterAt(), {0, 0, 2}) < 0.3f; }, 10));
    // `path` at 2 means it is on its way to index 1, behind the wall. The two seconds that follow
    // cover 4 at walking speed, more than the 3 left to the wall.
    ASSERT_TRUE(runUntil([&] { return brain.path == 2; }, 2));
    wait(2.0);
    EXPECT_LT(monsterAt().z, 4.8f) << "the wall stops it";
    ASSERT_TRUE(runUntil([&] { return flatDistance(monsterAt(), {4, 0, -4}) < 0.3f; }, 12)) << "stuck at the wall";
    EXPECT_FALSE(brain.playerChased);
}

// Where the player stands relative to a monster facing +z, and whether it notices him.
struct SightCase {
    const char* name;
    float angle;     // degrees off the monster's forward direction
    float distance;  // metres
    // Crouching defeats only the sensing at close range, not sight inside the view. Being hurt
    // makes it notice a player behind it, but still not beyond seeDistance.
    bool wall, crouching, hurt;
    bool noticed;
};

struct Sight : MonsterScene, ::testing::WithParamInterface<SightCase> {};

TEST_P(Sight, NoticesThePlayerOnlyWhenItShould) {
    const SightCase& c = GetParam();
    const float a = glm::radians(c.angle);
    // Angle 0 is along +z and 180 is behind. At 55 degrees and 6 metres the player stands near x
    // 4.9, z 3.4.
    placePlayer({std::sin(a) * c.distance, 0, std::cos(a) * c.distance});
    if (c.wall) wall({std::sin(a) * c.distance * 0.5f, 1, std::cos(a) * c.distance * 0.5f}, {3, 2, 0.3f});
    // The only waypoint is under the monster, so patrolling gives it no reason to turn away from
    // +z.
    waypoint({0, 0, 0});
    ZombieAI& brain = makeMonster({0, 0, 0});
    brain.inteligence = 1;
    posture->state = c.crouching ? 1 : 0;
    if (c.hurt) hp->ApplyDamage(5);
    step(2);
    EXPECT_EQ(brain.playerChased, c.noticed);
    EXPECT_EQ(animatorOn("isRunning"), c.noticed);
}

// The cases sit on both sides of the limits: 55 and 65 degrees around a cone edge of 60, 6 and 14
// metres around the seeDistance of 12. GoogleTest accepts only letters, digits and underscores in
// the names, and no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sight,
    ::testing::Values(SightCase{"AheadInView", 0, 6, false, false, false, true},
                      SightCase{"At55DegreesStillInsideA90DegreeView", 55, 6, false, false, false, true},
                      SightCase{"At65DegreesOutside", 65, 6, false, false, false, false},
                      SightCase{"BehindAWall", 0, 6, true, false, false, false},
                      SightCase{"FartherThanSeeDistance", 0, 14, false, false, false, false},
                      SightCase{"FartherThanSeeDistanceEvenWhenHurt", 180, 14, false, false, true, false},
                      SightCase{"BehindButClose", 180, 1.5f, false, false, false, true},
                      SightCase{"BehindCloseButCrouching", 180, 1.5f, false, true, false, false},
                      SightCase{"CrouchingInView", 0, 6, false, true, false, true},
                      SightCase{"BehindAndHurtByThePlayer", 180, 8, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows why a setting of 90 sees further to the side than 45 degrees. The limit 45 is half the
// setting, so (1 - cos) * 90 <= 45 holds while the cosine is at least 0.5, up to 60 degrees. At 59
// it gives about 43.6, at 65 about 52.
TEST(SightAngle, TheConeIsMeasuredAsOneMinusCosineTimesNinety) {
    const std::pair<float, bool> cases[] = {{0, true}, {45, true}, {55, true}, {59, true}, {65, false}, {120, false}};
    for (auto [degrees, inside] : cases) {
        const float measured = (1.0f - std::cos(glm::radians(degrees))) * 90.0f;
        EXPECT_EQ(measured <= 45.0f, inside) << degrees;
    }
}

struct Chase : MonsterScene {};

TEST_F(Chase, RunsToThePlayerStrikesThroughItsReachAndOnlyThenLands) {
    waypoint({0, 0, -5});
    placePlayer({0, 0, 8});
    ZombieAI& brain = makeMonster({0, 0, 0});
    agent->stoppingDistance = 1;
    step(2);
    EXPECT_TRUE(brain.playerChased);
    EXPECT_FLOAT_EQ(agent->speed, 4);
    ASSERT_TRUE(runUntil([&] { return reach->PlayerInTrigger; }, 10));
    step();
    EXPECT_TRUE(animatorOn("isAttacking"));
    EXPECT_TRUE(agent->isStopped());
    EXPECT_EQ(animator->currentStateName(), "Attack");

    // The Attack state has no clip in this scene, so no event fires and the test calls the hit
    // moment itself.
    brain.AttackPlayer();
    ASSERT_EQ(health->hits.size(), 1u);
    EXPECT_GE(health->hits[0], 10);
    EXPECT_LE(health->hits[0], 20);
    EXPECT_EQ(log.count("Damage"), 1u);
    const auto& rumble = engine.system<dusk::Rumble>();
    ASSERT_EQ(rumble.recent().size(), 1u) << "the blow is felt in the hands";
    EXPECT_EQ(rumble.recent()[0].cause, "hit");

    // Stepped back out before the hit moment: the swing goes on as a run, the hit misses.
    placePlayer(player->transform().position() + glm::vec3(0, -1, 6));
    ASSERT_TRUE(runUntil([&] { return !reach->PlayerInTrigger; }, 1));
    brain.AttackPlayer();
    EXPECT_EQ(health->hits.size(), 1u);
    // A strike is logged whether it hits or misses, so the count rises to 2 while `hits` stays at
    // 1.
    EXPECT_EQ(log.count("Damage"), 2u);
    EXPECT_EQ(rumble.sent(), 1) << "a miss is not";
    step();
    EXPECT_TRUE(animatorOn("isRunning"));
}

// The newer brain strikes at the swing's hit moment: an event on the attack clip, once per
// loop of the swing while the player stays within reach, never after he has left it.
TEST_F(Chase, TheAttackClipsHitMomentHurtsOncePerSwingWhileThePlayerStaysInReach) {
    waypoint({0, 0, -5});
    placePlayer({0, 0, 1.2f});
    ZombieAI1& brain = makeMonster<ZombieAI1>({0, 0, 0});
    dusk::AnimationClip swing;
    swing.name = "Swing";
    swing.length = 0.8f;
    // Halfway through a loop of 0.8 seconds: in two seconds the hit moment falls near 0.4, 1.2 and
    // 2.0, hence two or three hits depending on where the wait ends.
    swing.events.push_back({0.4f, "AttackPlayer", {}});
    animator->controller.states[3].clip = dusk::AssetRef<dusk::AnimationClip>("Swing", std::make_shared<dusk::AnimationClip>(swing));
    animator->controller.states[3].loop = true;
    ASSERT_TRUE(runUntil([&] { return animator->currentStateName() == "Attack"; }, 1));
    wait(2.0);
    EXPECT_GE(health->hits.size(), 2u);
    EXPECT_LE(health->hits.size(), 3u);
    for (float h : health->hits) {
        EXPECT_GE(h, 10);
        EXPECT_LE(h, 20);
    }
    const size_t landed = health->hits.size();
    placePlayer({0, 0, 30});
    wait(2.0);
    EXPECT_EQ(health->hits.size(), landed) << "out of reach: the swing misses";
    EXPECT_FALSE(brain.playerChased && reach->PlayerInTrigger);
}

TEST_F(Chase, TheOlderStrikeVolumeHitsOnLeavingOnlyWhenTheReachHoldsThePlayer) {
    waypoint({0, 0, 0});
    ZombieAI& brain = makeMonster({0, 0, 0});
    auto& strip = engine.createObject("Strip");
    // Far from the monster, so the player can cross this volume unseen and out of the reach: (10,
    // 10) is about 14.1 from the origin, past the seeDistance of 12.
    strip.transform().setPosition({10, 1, 10});
    auto* box = strip.addComponent<dusk::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    auto* older = strip.addComponent<attackTriger>();
    older->zombieai = &brain;
    step();
    placePlayer({10, 0, 10});
    step(2);
    EXPECT_TRUE(older->enter);
    placePlayer({10, 0, 20});
    step(2);
    EXPECT_FALSE(older->enter);
    EXPECT_TRUE(health->hits.empty());
    // Leaving the strip did cause a strike, as the log shows, yet it hurt no one because the reach
    // was empty.
    EXPECT_EQ(log.count("Damage"), 1u);
}

struct Losing : MonsterScene {
    // Chases the player a little, then hides him behind a wall.
    void chaseThenHide(ZombieAI& brain) {
        // Wide enough to see the player even if the monster has turned toward a waypoint behind
        // it. By the cone measure the limit is 150, which reaches about 132 degrees to each side.
        brain.zombieFOVAngle = 300;
        placePlayer({0, 0, 6});
        step(2);
        // A fatal assertion needs a function that returns void, and it leaves only this helper;
        // the calling test carries on.
        ASSERT_TRUE(brain.playerChased);
        // The wall at z 9 spans x -10 to 10 and goes up before the next frame, so the spot at z 6
        // stays the last position seen.
        placePlayer({6, 0, 12});
        wall({0, 1, 9}, {20, 2, 0.3f});
        step();
    }
};

TEST_F(Losing, AnUnintelligentMonsterWaitsAtTheLastSeenPositionThenSkipsToTheNextWaypoint) {
    waypoint({0, 0, -4});
    waypoint({-4, 0, -4});
    waypoint({4, 0, -4});
    ZombieAI& brain = makeMonster({0, 0, 0});
    step();
    ASSERT_EQ(brain.path, 1);
    chaseThenHide(brain);
    const glm::vec3 lastSeen = brain.lasSeenPos;
    EXPECT_NEAR(lastSeen.z, 6, 0.01f);
    ASSERT_TRUE(runUntil([&] { return brain.patrol; }, 10));
    EXPECT_LT(flatDistance(monsterAt(), lastSeen), 1.0f);
    EXPECT_TRUE(animatorOn("Patrol"));
    EXPECT_FALSE(brain.playerChased);
    EXPECT_FALSE(hp->damageTaken);
    wait(2.9);
    EXPECT_TRUE(brain.patrol);
    ASSERT_TRUE(runUntil([&] { return animatorOn("isWalking"); }, 0.5));
    // Waypoint 1 was under way when the chase began; the route goes on from there.
    EXPECT_NEAR(agent->destination().x, -4, 0.1f);
    EXPECT_EQ(brain.path, 2);
}

TEST_F(Losing, AnIntelligentMonsterSearchesThePatrolPointThatHeldThePlayerThenGoesBack) {
    waypoint({0, 0, -4});
    PatrolPoint& point = patrolPoint({5, 0, 12}, 2);
    ZombieAI& brain = makeMonster({0, 0, 0});
    brain.inteligence = 1;
    brain.waypointPatrol = true;
    // Raised from 6, because the point lies 7.87 from the last seen position and would be too far.
    brain.patrolPointDetect = 10;
    step();
    chaseThenHide(brain);
    step();
    EXPECT_TRUE(point.InTrigger);
    ASSERT_TRUE(runUntil([&] { return log.contains("Setting Destination to Patrol Point"); }, 10));
    placePlayer({0, 0, -19});  // gone for good: the search finds no one
    // The player's transform was last seen at (0, 1, 6), as it sits 1 above the feet. To (5, 0,
    // 12) that is sqrt(25 + 1 + 36) = sqrt(62) = 7.874008.
    EXPECT_EQ(logLine("Current distance: "), "Current distance: 7.874008 Detect at: 10");
    EXPECT_EQ(brain.patrolPointPos, glm::vec3(5, 0, 12));
    EXPECT_FALSE(point.zombieInTrigger);
    EXPECT_TRUE(brain.patrol);
    ASSERT_TRUE(runUntil([&] { return animatorOn("Patrol"); }, 15));
    EXPECT_LT(flatDistance(monsterAt(), {5, 0, 12}), 1.0f);
    wait(2.1);
    EXPECT_EQ(brain.patrolPointPos, glm::vec3(0));
    // Still pending from its last departure: it first pauses as if at a waypoint.
    EXPECT_TRUE(brain.patrol);
    EXPECT_TRUE(animatorOn("Patrol"));
    EXPECT_TRUE(point.zombieInTrigger);  // it stood there; only the next search clears it
    ASSERT_TRUE(runUntil([&] { return animatorOn("isWalking"); }, 4));
    EXPECT_NEAR(agent->destination().z, -4, 0.1f);
}

TEST_F(Losing, AFarPatrolPointIsNotSearched) {
    waypoint({0, 0, -4});
    patrolPoint({5, 0, 12}, 2);
    ZombieAI& brain = makeMonster({0, 0, 0});
    brain.inteligence = 1;
    brain.patrolPointDetect = 2;
    chaseThenHide(brain);
    ASSERT_TRUE(runUntil([&] { return !brain.playerChased; }, 10));
    EXPECT_EQ(logLine("Current distance: "), "Current distance: 7.874008 Detect at: 2");
    EXPECT_FALSE(log.contains("Setting Destination to Patrol Point"));
    step();
    EXPECT_TRUE(animatorOn("isWalking"));
    EXPECT_NEAR(agent->destination().z, -4, 0.1f);
}

struct Dying : MonsterScene {};

TEST_F(Dying, AKilledMonsterGoesLimpShowsItsKeyAndIgnoresFurtherHits) {
    waypoint({0, 0, 5});
    ZombieAI& brain = makeMonster({0, 0, 0});
    step();
    // A copy taken while the monster is alive, so the same bones are checked after death.
    auto bones = hp->RigidbodyCache;
    ASSERT_EQ(bones.size(), 2u);
    for (auto& b : bones) {
        EXPECT_TRUE(b->isKinematic);
        EXPECT_TRUE(b->gameObject().getComponent<dusk::Collider>()->isTrigger);
    }
    monster->sendMessage("ApplyDamage", 30);
    EXPECT_EQ(hp->Health, 70);
    EXPECT_TRUE(hp->damageTaken);
    hp->ApplyDamage(80);
    step();
    EXPECT_EQ(hp->Health, 0);
    EXPECT_TRUE(key->activeSelf());
    EXPECT_TRUE(brain.isDead);
    EXPECT_FALSE(animator->enabled());
    EXPECT_TRUE(agent->isStopped());
    EXPECT_FALSE(monster->getComponent<dusk::CapsuleCollider>()->enabled());
    for (auto& b : bones) {
        EXPECT_FALSE(b->isKinematic);
        EXPECT_TRUE(b->useGravity);
        EXPECT_FALSE(b->gameObject().getComponent<dusk::Collider>()->isTrigger);
    }
    hp->ApplyDamage(10);
    EXPECT_EQ(hp->Health, 0);
    const glm::vec3 at = monsterAt();
    wait(1);
    EXPECT_LT(flatDistance(monsterAt(), at), 0.01f);

    brain.StateMachine(true);  // a level may bring it back; the health keeps it down
    step();
    EXPECT_TRUE(brain.isDead);
}

// Killed on the move, it drops where it was struck: the bones that rode the walk as kinematic
// triggers do not fly on with its speed (in the house that slid the body under the player's
// feet, out of his sight).
TEST_F(Dying, KilledOnTheMoveItFallsWhereItStood) {
    waypoint({0, 0, 20});
    makeMonster({0, 0, 0});
    wait(1.5);
    ASSERT_GT(monsterAt().z, 1.0f) << "walking its route";
    auto& hips = *hp->RigidbodyCache[0];
    hp->ApplyDamage(200);
    step();
    const glm::vec3 fellAt = hips.gameObject().transform().position();
    wait(1.5);
    // Bones that kept the walking speed of 2 would travel up to 3 in this time, ten times the
    // allowance.
    EXPECT_LT(flatDistance(hips.gameObject().transform().position(), fellAt), 0.3f);
    EXPECT_LT(hips.gameObject().transform().position().y, fellAt.y) << "but it does fall";
}

TEST_F(Dying, TheNewerBrainIsStoppedByTheRagdollToo) {
    waypoint({0, 0, 5});
    ZombieAI1& brain = makeMonster<ZombieAI1>({0, 0, 0});
    step();
    // makeMonster does not set this link; the health has to find the newer brain on its own.
    EXPECT_EQ(hp->ai.get(), &brain);
    hp->ApplyDamage(200);
    step();
    EXPECT_TRUE(brain.isDead);
}

struct Console : MonsterScene {};

TEST_F(Console, SnapshotAndRestartsByName) {
    waypoint({3, 0, 0});
    waypoint({-3, 0, 0});
    ZombieAI& brain = makeMonster({1, 0, 2});
    // Read before the first frame, while the position is untouched: 1, 0, 2 is where the monster
    // was created and 100 its health.
    const auto data = brain.GetZombieData();
    ASSERT_EQ(data.size(), 16u);
    const std::vector<std::string> expected = {"False", "1", "0", "2", "100", "False", "0", "False",
                                               "False", "0", "0", "0", "0", "0", "0", "0"};
    EXPECT_EQ(data, expected);
    step();
    const auto* call = brain.typeInfo().findMethod("GoZombiePatrolPoint");
    ASSERT_NE(call, nullptr);
    dusk::ValueList args{dusk::Codec<glm::vec3>::encode({5, 0, 5}), dusk::Codec<glm::vec3>::encode({2, 0, 2})};
    call->invoke(static_cast<dusk::Component*>(&brain), dusk::Value(args));
    EXPECT_TRUE(brain.playerChased);
    EXPECT_TRUE(brain.goLastPos);
    EXPECT_EQ(brain.lasSeenPos, glm::vec3(2, 0, 2));
    brain.GoZombiePatrol();
    EXPECT_TRUE(brain.patrolPending);
    EXPECT_TRUE(animatorOn("isWalking"));
    // The first frame had already sent it to waypoint 0, so the restarted patrol goes on to
    // waypoint 1 at x -3.
    EXPECT_NEAR(agent->destination().x, -3, 0.1f);
}

TEST_F(Console, AMonsterWithoutHealthOrRouteDoesNothingAndSaysWhy) {
    ZombieAI& brain = makeMonster({0, 0, 0});
    step(3);
    EXPECT_EQ(log.count("Monster: waypoint 0 is not on the route (0 waypoints)"), 1u);
    engine.destroy(*hp);
    step();
    // Straight ahead and well within 12, where a monster with its health would notice him.
    placePlayer({0, 0, 4});
    step(3);
    EXPECT_FALSE(brain.playerChased);
    EXPECT_FALSE(animatorOn("isRunning"));
}

}  // namespace
