// The house's monster, headless: left alone in the bedroom while the player stays in the
// hall, it walks its three waypoints in order, pausing at each, and never gives chase.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using spine_test::HeadlessRun;
using spine_test::Json;

TEST(HouseMonster, WalksItsBedroomRouteAndPausesAtEachWaypoint) {
    const int kFrames = 1500, kEvery = 20;
    std::vector<std::string> dumps;
    for (int f = kEvery; f <= kFrames; f += kEvery) {
        dumps.push_back("Monster@" + std::to_string(f));
        dumps.push_back("Monster:ZombieAI@" + std::to_string(f));
    }
    dumps.push_back("House/Waypoints:WaypointGroup@1");
    HeadlessRun r = spine_test::runLevel("house", kFrames, "", dumps);
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    const Json& route = r("House/Waypoints:WaypointGroup", 1)["fields"]["waypoints"];
    ASSERT_EQ(route.size(), 3u);
    EXPECT_EQ(route[0], "House/Waypoints/BedroomWaypoint1");

    const float points[3][2] = {{4.4f, 7.3f}, {7.0f, 4.7f}, {4.6f, 4.9f}};
    std::vector<int> visited;
    int pausedSamples = 0;
    for (int f = kEvery; f <= kFrames; f += kEvery) {
        const Json& at = r("Monster", f)["transform"]["position"];
        const float x = at[0].get<float>(), z = at[2].get<float>();
        for (int i = 0; i < 3; ++i)
            if (std::hypot(x - points[i][0], z - points[i][1]) < 0.4f && (visited.empty() || visited.back() != i))
                visited.push_back(i);
        const Json& brain = r("Monster:ZombieAI", f)["fields"];
        EXPECT_FALSE(brain["playerChased"].get<bool>()) << "frame " << f;
        if (brain["patrol"].get<bool>()) ++pausedSamples;
    }
    ASSERT_GE(visited.size(), 4u) << r.log;
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_GT(pausedSamples, 5);
}

}  // namespace
