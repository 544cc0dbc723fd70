/*
 * Steps a small scene and checks what a waypoint group and a patrol point have recorded, then
 * checks how floats become text. The scene tests change an object first and step afterwards,
 * because the group does not list a new waypoint until a step has run. The number table at the end
 * needs no scene.
 */
#include "tests/src/ai/monster_scene.h"

using namespace ai_test;

namespace {

struct Support : MonsterScene {};

TEST_F(Support, TheRouteFollowsTheChildrenAddedAndRemovedAtRunTime) {
    auto& group = *route->getComponent<WaypointGroup>();
    auto& a = waypoint({1, 0, 0});
    auto& b = waypoint({2, 0, 0});
    step();
    ASSERT_EQ(group.waypoints.size(), 2u);
    auto& c = waypoint({3, 0, 0});
    EXPECT_EQ(group.waypoints.size(), 2u);
    step();
    ASSERT_EQ(group.waypoints.size(), 3u);
    EXPECT_EQ(group.waypoints[2].get(), &c);
    EXPECT_EQ(group.childWays, 3);
    engine.destroy(a);
    step(2);
    ASSERT_EQ(group.waypoints.size(), 2u);
    EXPECT_EQ(group.waypoints[0].get(), &b);
    EXPECT_EQ(group.waypoints[1].get(), &c);
}

TEST_F(Support, APatrolPointTracksThePlayerAndRemembersTheMonster) {
    waypoint({0, 0, 0});
    PatrolPoint& point = patrolPoint({6, 0, 0}, 2);
    ZombieAI& brain = makeMonster({0, 0, 0});
    brain.seeDistance = 0;
    step();
    EXPECT_FALSE(point.InTrigger);
    EXPECT_FALSE(point.zombieInTrigger);
    placePlayer({6, 0, 1});
    step();
    EXPECT_TRUE(point.InTrigger);
    placePlayer({0, 0, 30});
    step();
    EXPECT_FALSE(point.InTrigger);
    monster->transform().setPosition({6, 0, 0});
    step(2);
    EXPECT_TRUE(point.zombieInTrigger);
    // Moving the monster 12 units away leaves its flag set, unlike InTrigger, which drops again
    // once the player has left.
    monster->transform().setPosition({-6, 0, 0});
    step(2);
    EXPECT_TRUE(point.zombieInTrigger);
}

}  // namespace

#include "src/ai/number_text.h"

namespace {

TEST(MonsterNumbers, WrittenToSevenSignificantDigits) {
    // 7.8740077 has eight digits, so the last one is rounded into the seventh; negative zero loses
    // its sign.
    const std::pair<float, const char*> cases[] = {
        {7.8740077f, "7.874008"}, {10.0f, "10"}, {-0.0f, "0"}, {0.5f, "0.5"}, {-2.25f, "-2.25"}, {1e-5f, "1E-05"}};
    for (auto [value, text] : cases) EXPECT_EQ(ai_detail::numberText(value), text) << value;
}

}  // namespace
