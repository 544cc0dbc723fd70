// The house's scares, headless: the kitchen doorway's creak fires once however often the
// player crosses it, the kitchen's ambience takes over inside and gives way in the hall, and
// the player's rig reacts to a scare (camera shake, vignette pulse, recovery).
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using spine_test::HeadlessRun;
using spine_test::Json;

const std::string kCreak = "House/Hall/Props/KitchenDoorwayCreak:TriggerEvent";
const std::string kAmbience = "House/Ambience:AudioSource";
const std::string kZone = "House/Kitchen/Props/KitchenAmbienceZone:AudioZoneTrigger";
const std::string kManager = "GAMEMANAGER:Dravik_GameManager";
const std::string kReaction = "Player/CameraHolder:JumpscareEffects";
const std::string kVignette = "Player/CameraHolder/LookPivot/MainCamera:VignetteEffect";

TEST(HouseScares, TheKitchenDoorwayCreaksOnceAndTheKitchenHasItsOwnAmbience) {
    const std::string replay = spine_test::sourceFile("tests/src/world/replays/house_kitchen_doorway.replay");
    ASSERT_FALSE(replay.empty());
    HeadlessRun r = spine_test::runLevel(
        "house", 300, replay,
        {kCreak + "@20", kCreak + "@62", kManager + "@62", kAmbience + "@20", kAmbience + "@100", kZone + "@100",
         "Player@160", kAmbience + "@195", kManager + "@240", kAmbience + "@300", kZone + "@300"});
    ASSERT_EQ(r.at.size(), 11u) << r.log;
    EXPECT_FALSE(r(kCreak, 20)["fields"]["isPlayed"].get<bool>());
    EXPECT_EQ(r(kAmbience, 20)["fields"]["clip"], "house_ambience");
    // Under the beam: the creak's message row, once.
    EXPECT_TRUE(r(kCreak, 62)["fields"]["isPlayed"].get<bool>());
    EXPECT_EQ(r(kManager, 62)["fields"]["Notifications"].size(), 1u);
    // Inside, the kitchen's own sound.
    EXPECT_EQ(r(kAmbience, 100)["fields"]["clip"], "kitchen_ambience");
    EXPECT_TRUE(r(kZone, 100)["fields"]["Changed"].get<bool>());
    // Back in the hall the house's drone returns ...
    EXPECT_LT(r("Player", 160)["transform"]["position"][0].get<float>(), 2.5f);
    EXPECT_EQ(r(kAmbience, 195)["fields"]["clip"], "house_ambience");
    // ... the second crossing adds no row (the first one has gone by now) ...
    EXPECT_EQ(r(kManager, 240)["fields"]["Notifications"].size(), 1u);
    EXPECT_TRUE(r(kManager, 240)["fields"]["Notifications"][0].is_null());
    // ... and the kitchen's sound comes back once the drone's fade-in is over.
    EXPECT_EQ(r(kAmbience, 300)["fields"]["clip"], "kitchen_ambience");
    EXPECT_TRUE(r(kZone, 300)["fields"]["Changed"].get<bool>());
}

TEST(HouseScares, ThePlayersRigShakesAndPulsesThenRecovers) {
    HeadlessRun r = spine_test::runLevel(
        "house", 820, "",
        {"Player/CameraHolder@8", kReaction + "@30", kVignette + "@30", kReaction + "@300", kVignette + "@820"},
        {kReaction + ".Scare=33@5"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_NE(r("Player/CameraHolder", 8)["transform"]["rotation"][2].get<float>(), 0.0f) << "the camera shakes";
    const Json& reaction = r(kReaction, 30)["fields"];
    EXPECT_TRUE(reaction["Effects"].get<bool>());
    EXPECT_EQ(reaction["vignette"], "Player/CameraHolder/LookPivot/MainCamera:VignetteEffect");
    EXPECT_EQ(reaction["CameraShake"], "Player/CameraHolder");
    EXPECT_FLOAT_EQ(reaction["defaultVolume"].get<float>(), 0.7f);
    EXPECT_NEAR(r(kVignette, 30)["fields"]["chromaticAberration"].get<float>(), 0.9f, 0.01f);
    EXPECT_NEAR(r(kVignette, 30)["fields"]["intensity"].get<float>(), 0.45f, 0.01f);
    EXPECT_FALSE(r(kReaction, 300)["fields"]["Effects"].get<bool>());
    EXPECT_EQ(r(kVignette, 820)["fields"]["chromaticAberration"].get<float>(), 0.0f);
    EXPECT_EQ(r(kVignette, 820)["fields"]["intensity"].get<float>(), 0.0f);
}

// The bedroom lies behind the gate and a locked door; this run starts the player in the
// living room by the gate instead, lifts the gate and walks east through the doorway. The
// monster that lives behind the gate stays away, so nothing but the scare meets him there.
TEST(HouseScares, TheBedroomDoorwayScaresThePlayerOnce) {
    Json house = spine_test::levelToCopy("house.json");
    for (Json& o : house["objects"]) {
        if (o["name"] == "Player") o["transform"]["position"] = Json::array({2.0, 1.1, 6.0});
        if (o["name"] == "Monsters") o["active"] = false;
    }
    spine_test::TempDataDir data;
    const std::string level = (data.root() / "house_by_the_gate.json").string();
    std::ofstream(level) << house.dump(1);
    const std::string scare = "House/Bedroom/Props/BedroomDoorwayScare:Jumpscare";
    const std::string figure = "House/Bedroom/Props/ScareFigure";
    HeadlessRun r = spine_test::runLevel(
        data, level, 320, "1 key down D\n60 key up D\n70 key down A\n110 key up A\n120 key down D\n160 key up D\n",
        {scare + "@5", scare + "@200", kReaction + "@200", figure + "@200", "Player@110", "Player@160",
         kReaction + "@320"},
        {"House/Kitchen/Props/GateLever:DynamicObject.UseObject@1"});
    ASSERT_EQ(r.at.size(), 7u) << r.log;
    EXPECT_FALSE(r(scare, 5)["fields"]["isPlayed"].get<bool>());
    EXPECT_EQ(r(scare, 5)["fields"]["effects"], "Player/CameraHolder:JumpscareEffects");
    EXPECT_TRUE(r(scare, 200)["fields"]["isPlayed"].get<bool>());
    // Out of the doorway and in again within the five seconds of the screen pulse: a second
    // scare would have started the pulse over and kept it up past frame 320.
    EXPECT_LT(r("Player", 110)["transform"]["position"][0].get<float>(), 2.8f);
    EXPECT_GT(r("Player", 160)["transform"]["position"][0].get<float>(), 4.5f);
    EXPECT_TRUE(r(kReaction, 200)["fields"]["Effects"].get<bool>());
    EXPECT_FALSE(r(kReaction, 320)["fields"]["Effects"].get<bool>());
    EXPECT_FLOAT_EQ(r(figure, 200)["transform"]["position"][1].get<float>(), -1.0f) << "gone through the floor";
}

}  // namespace
