// The player in the house, headless: replays climb the ladder to the upper floor and drop
// off it (the fall shows in the dump), crouch under the low beam into the kitchen (standing,
// the beam stops the player) and jump onto the crate by the wall.
#include "app/runner/runner.h"

#include "tests/src/support/temp_data_dir.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

// Dumps by frame: "Player" (the object) and "Player:PlayerController" (its fields).
struct HouseRun {
    std::map<long, Json> player, controller;
    std::string log;
};

HouseRun run(const std::string& replay, int frames, const std::vector<int>& at) {
    spine_test::TempDataDir data;
    std::string replayFile = (data.root() / "input.replay").string();
    std::ofstream(replayFile) << replay;
    dusk::RunOptions o;
    o.level = "house";
    o.frames = frames;
    o.replay = replayFile;
    for (int f : at) {
        o.dumps.push_back("Player@" + std::to_string(f));
        o.dumps.push_back("Player:PlayerController@" + std::to_string(f));
    }
    o.dataDir = data.root().string();
    o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
    std::ostringstream out;
    EXPECT_EQ(dusk::runHeadless(o, out), 0) << out.str();
    HouseRun r;
    r.log = out.str();
    std::istringstream in(r.log);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '{') continue;
        Json j = Json::parse(line);
        if (j["dump"] == "Player") r.player[j["frame"].get<long>()] = j;
        else if (j["dump"] == "Player:PlayerController") r.controller[j["frame"].get<long>()] = j["fields"];
    }
    return r;
}

glm::vec3 position(const HouseRun& r, long frame) {
    auto& p = r.player.at(frame)["transform"]["worldPosition"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

TEST(HousePlayer, ClimbsTheLadderToTheUpperFloorAndFallsHardWhenDroppingOff) {
    // Left to the ladder, forward up it and onto the upper floor, then right off its edge.
    std::ifstream file(std::string(DUSK_SOURCE_DIR) + "/tests/src/player/replays/ladder_drop.replay");
    const std::string replay((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(replay.empty());
    HouseRun r = run(replay, 400, {100, 300, 400});
    ASSERT_EQ(r.controller.size(), 3u) << r.log;
    EXPECT_TRUE(r.controller[100]["onLadder"].get<bool>());
    EXPECT_GT(position(r, 100).y, 3.0f) << "climbing";
    EXPECT_TRUE(r.controller[300]["grounded"].get<bool>());
    EXPECT_FALSE(r.controller[300]["onLadder"].get<bool>());
    EXPECT_GT(position(r, 300).y, 10.5f) << "standing on the upper floor";
    const float fall = r.controller[400]["fallDistance"].get<float>();
    EXPECT_GT(fall, 8.0f) << "the drop is above the damage threshold";
    EXPECT_LT(fall, 9.6f);
    EXPECT_FLOAT_EQ(r.controller[400]["fallingDamageThreshold"].get<float>(), 8.0f);
    EXPECT_LT(position(r, 400).y, 1.2f) << "back on the hall floor";
    EXPECT_NE(r.log.find("Analytics: Levelhouse"), std::string::npos);
}

TEST(HousePlayer, OnlyACrouchingPlayerPassesUnderTheLowBeamIntoTheKitchen) {
    const std::string crouched = "1 key down W\n9 key up W\n10 key down LeftControl\n11 key up LeftControl\n"
                                 "20 key down D\n120 key up D\n";
    const std::string standing = "1 key down W\n9 key up W\n20 key down D\n120 key up D\n";
    HouseRun low = run(crouched, 150, {150});
    HouseRun high = run(standing, 150, {150});
    EXPECT_EQ(low.controller[150]["state"].get<int>(), 1);
    EXPECT_GT(position(low, 150).x, 3.5f) << "in the kitchen";
    EXPECT_LT(position(high, 150).x, 2.6f) << "stopped by the beam";
}

TEST(HousePlayer, JumpsOntoTheCrateByTheWall) {
    const std::string replay = "1 key down D\n14 key up D\n40 key down S\n40 key down Space\n41 key up Space\n70 key up S\n";
    HouseRun r = run(replay, 150, {150});
    EXPECT_NEAR(position(r, 150).y, 0.8f + 1.08f, 0.05f);
    EXPECT_TRUE(r.controller[150]["grounded"].get<bool>());
}

}  // namespace

namespace {

// The pause menu locks the house's own player through the game manager.
TEST(HousePlayer, PausingLocksTheLookTheLeanAndTheController) {
    spine_test::TempDataDir data;
    std::string replayFile = (data.root() / "input.replay").string();
    std::ofstream(replayFile) << "10 key down Escape\n11 key up Escape\n";
    dusk::RunOptions o;
    o.level = "house";
    o.frames = 20;
    o.replay = replayFile;
    o.dumps = {"Player/CameraHolder/LookPivot:MouseLook@5", "Player/CameraHolder/LookPivot:MouseLook@20",
               "Player/CameraHolder/LookPivot:PlayerFunctions@20", "Player:PlayerController@20",
               "Player/CameraHolder/LookPivot/MainCamera:BlurEffect@20"};
    o.dataDir = data.root().string();
    o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
    std::ostringstream out;
    ASSERT_EQ(dusk::runHeadless(o, out), 0) << out.str();
    std::map<std::string, Json> at;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '{') continue;
        Json j = Json::parse(line);
        at[j["dump"].get<std::string>() + "@" + std::to_string(j["frame"].get<long>())] = j["fields"];
    }
    ASSERT_EQ(at.size(), 5u) << out.str();
    EXPECT_TRUE(at["Player/CameraHolder/LookPivot:MouseLook@5"]["enabled"].get<bool>());
    EXPECT_FALSE(at["Player/CameraHolder/LookPivot:MouseLook@20"]["enabled"].get<bool>());
    EXPECT_FALSE(at["Player/CameraHolder/LookPivot:PlayerFunctions@20"]["enabled"].get<bool>());
    EXPECT_FALSE(at["Player:PlayerController@20"]["controllable"].get<bool>());
    EXPECT_TRUE(at["Player/CameraHolder/LookPivot/MainCamera:BlurEffect@20"]["enabled"].get<bool>());
}

}  // namespace
