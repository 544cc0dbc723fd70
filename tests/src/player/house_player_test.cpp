// The player in the house, headless: replays climb the ladder to the upper floor and drop
// off it (the fall shows in the dump), crouch under the low beam into the kitchen (standing,
// the beam stops the player) and jump onto the crate by the wall.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using spine_test::Json;

// Dumps by frame: "Player" (the object), its PlayerController's and its HealthManager's fields.
struct HouseRun {
    std::map<long, Json> player, controller, health;
    std::string log;
};

HouseRun run(const std::string& replay, int frames, const std::vector<int>& at) {
    std::vector<std::string> dumps;
    for (int f : at)
        for (const char* d : {"Player", "Player:PlayerController", "Player:HealthManager"})
            dumps.push_back(std::string(d) + "@" + std::to_string(f));
    spine_test::HeadlessRun all = spine_test::runLevel("house", frames, replay, dumps);
    HouseRun r;
    r.log = all.log;
    for (auto& [key, j] : all.at) {
        long frame = j["frame"].get<long>();
        if (j["dump"] == "Player") r.player[frame] = j;
        else if (j["dump"] == "Player:PlayerController") r.controller[frame] = j["fields"];
        else if (j["dump"] == "Player:HealthManager") r.health[frame] = j["fields"];
    }
    return r;
}

glm::vec3 position(const HouseRun& r, long frame) {
    auto& p = r.player.at(frame)["transform"]["worldPosition"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

TEST(HousePlayer, ClimbsTheLadderToTheUpperFloorAndFallsHardWhenDroppingOff) {
    // Left to the ladder, forward up it and onto the upper floor, then right off its edge.
    const std::string replay = spine_test::sourceFile("tests/src/player/replays/ladder_drop.replay");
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
    // The landing costs the house player's health the fall times the damage multiplier.
    EXPECT_FLOAT_EQ(r.health[300]["Health"].get<float>(), 100.0f);
    const float multiplier = r.controller[400]["fallDamageMultiplier"].get<float>();
    EXPECT_NEAR(r.health[400]["Health"].get<float>(), 100.0f - multiplier * fall, 1e-3f);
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
    spine_test::HeadlessRun run = spine_test::runLevel(
        "house", 20, "10 key down Escape\n11 key up Escape\n",
        {"Player/CameraHolder/LookPivot:MouseLook@5", "Player/CameraHolder/LookPivot:MouseLook@20",
         "Player/CameraHolder/LookPivot:PlayerFunctions@20", "Player:PlayerController@20",
         "Player/CameraHolder/LookPivot/MainCamera:BlurEffect@20"});
    std::map<std::string, Json> at;
    for (auto& [key, j] : run.at) at[key] = j["fields"];
    ASSERT_EQ(at.size(), 5u) << run.log;
    EXPECT_TRUE(at["Player/CameraHolder/LookPivot:MouseLook@5"]["enabled"].get<bool>());
    EXPECT_FALSE(at["Player/CameraHolder/LookPivot:MouseLook@20"]["enabled"].get<bool>());
    EXPECT_FALSE(at["Player/CameraHolder/LookPivot:PlayerFunctions@20"]["enabled"].get<bool>());
    EXPECT_FALSE(at["Player:PlayerController@20"]["controllable"].get<bool>());
    EXPECT_TRUE(at["Player/CameraHolder/LookPivot/MainCamera:BlurEffect@20"]["enabled"].get<bool>());
}

// The zoom follows the "Zoom" binding: held, the view narrows to 40 degrees; let go, it
// widens back to 60. Rebound to V, the right button does nothing and V zooms.
TEST(HousePlayer, TheZoomFollowsItsBinding) {
    const std::string camera = "Player/CameraHolder/LookPivot/MainCamera:Camera";
    struct Case {
        const char* zoomKey;  // bound in the config file; empty: the file the game writes
        const char* pressed;
        bool zooms;
    };
    for (const Case& c : {Case{"", "Mouse1", true}, Case{"V", "Mouse1", false}, Case{"V", "V", true}}) {
        spine_test::TempDataDir data;
        if (*c.zoomKey)
            data.writeConfig("GameConfig",
                             std::string("[Input]\nForward \"W\"\nBackward \"S\"\nLeft \"A\"\nRight \"D\"\n"
                                         "Jump \"Space\"\nRun \"LeftShift\"\nCrouch \"LeftControl\"\nLeanLeft \"Q\"\n"
                                         "LeanRight \"Z\"\nZoom \"") +
                                 c.zoomKey +
                                 "\"\nUse \"E\"\nPickup \"G\"\nFire \"Mouse0\"\nExamine \"X\"\nThrow \"T\"\n"
                                 "Inventory \"Tab\"\nFlashlight \"F\"\nReload \"R\"\n");
        const std::string replay =
            std::string("1 cursor locked\n10 key down ") + c.pressed + "\n70 key up " + c.pressed + "\n";
        auto r = spine_test::runLevel(data, "house", 140, replay, {camera + "@9", camera + "@69", camera + "@140"});
        ASSERT_EQ(r.at.size(), 3u) << r.log;
        const float fov = r(camera, 69)["fields"]["fieldOfView"].get<float>();
        EXPECT_FLOAT_EQ(r(camera, 9)["fields"]["fieldOfView"].get<float>(), 60.0f);
        if (c.zooms) {
            EXPECT_NEAR(fov, 40.0f, 0.5f) << c.zoomKey << " " << c.pressed;
        }
        else EXPECT_FLOAT_EQ(fov, 60.0f) << c.zoomKey << " " << c.pressed;
        EXPECT_NEAR(r(camera, 140)["fields"]["fieldOfView"].get<float>(), 60.0f, 0.5f);
    }
}

// The arms breathe: their camera rises and tips a little and settles over each breath, and
// holds still while the right button (aiming) is held.
TEST(HousePlayer, TheArmsBreatheAndHoldStillWhileAiming) {
    const std::string arms = "Player/CameraHolder/LookPivot/MainCamera/ArmsCamera";
    std::vector<std::string> dumps;
    for (int f = 5; f <= 200; f += 5) dumps.push_back(arms + "@" + std::to_string(f));
    auto r = spine_test::runLevel("house", 200, "1 cursor locked\n120 key down Mouse1\n", dumps);
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    float highest = 0, lowest = 1;
    for (int f = 5; f <= 115; f += 5) {
        const float y = r(arms, f)["transform"]["position"][1].get<float>();
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
    }
    EXPECT_GT(highest, 0.004f) << "a breath lifts the arms";
    EXPECT_LT(lowest, 0.002f) << "and lets them down";
    for (int f = 160; f <= 200; f += 5) EXPECT_NEAR(r(arms, f)["transform"]["position"][1].get<float>(), 0.0f, 1e-4f) << f;
}

}  // namespace

TEST(HousePlayer, StepsSoundOfTheWoodInTheHallAndOfTheTilesInTheKitchen) {
    // The crouched walk under the beam: hall floorboards first, then the kitchen's tiles.
    const std::string replay = "1 key down W\n9 key up W\n10 key down LeftControl\n11 key up LeftControl\n"
                               "20 key down D\n120 key up D\n";
    std::vector<std::string> dumps;
    for (int f : {30, 150}) dumps.push_back("Player:Footsteps@" + std::to_string(f));
    spine_test::HeadlessRun all = spine_test::runLevel("house", 150, replay, dumps);
    std::map<long, Json> steps;
    for (auto& [key, j] : all.at) steps[j["frame"].get<long>()] = j["fields"];
    ASSERT_EQ(steps.size(), 2u) << all.log;
    EXPECT_EQ(steps[30]["curMat"], "Wood");
    EXPECT_EQ(steps[150]["curMat"], "Tile");
    EXPECT_EQ(steps[30]["m_Footsteps"][1]["footstep"][0], "step_wood1");
    EXPECT_EQ(all.log.find("Error"), std::string::npos) << all.log;
}
