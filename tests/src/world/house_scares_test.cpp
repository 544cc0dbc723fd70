// The house's scares, headless: the kitchen doorway's creak fires once however often the
// player crosses it, the kitchen's ambience takes over inside and gives way in the hall, and
// the player's rig reacts to a scare (camera shake, vignette pulse, recovery).
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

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

// A copy of the house with the monster away and the player placed at (x, y, z), run with a replay.
HeadlessRun runWithPlayerAt(float x, float z, int frames, const std::string& replay, const std::vector<std::string>& dumps,
                            float y = 1.1f) {
    Json house = spine_test::levelToCopy("house.json");
    for (Json& o : house["objects"]) {
        if (o["name"] == "Player") o["transform"]["position"] = Json::array({x, y, z});
        if (o["name"] == "Monsters") o["active"] = false;
    }
    spine_test::TempDataDir data;
    const std::string level = (data.root() / "house_placed.json").string();
    std::ofstream(level) << house.dump(1);
    return spine_test::runLevel(data, level, frames, replay, dumps);
}

std::vector<std::string> every(const std::string& dump, int from, int to, int step) {
    std::vector<std::string> v;
    for (int f = from; f <= to; f += step) v.push_back(dump + "@" + std::to_string(f));
    return v;
}

// Stepping back through the living room's doorway sways its ceiling lamp, once: it swings out
// and comes to rest, and a second pass leaves it hanging still.
TEST(HouseScares, TheLivingRoomLampSwaysOnceWhenThePlayerStepsIn) {
    const std::string shade = "House/LivingRoom/Props/LampShade";
    const std::string trigger = "House/LivingRoom/Props/LampSwayTrigger:TriggerAnimation";
    std::vector<std::string> dumps = every(shade, 20, 100, 4);
    dumps.insert(dumps.end(), {trigger + "@1", trigger + "@60", shade + "@330", shade + "@420"});
    // From the middle of the room back towards the hall door, forward again, and back once more.
    HeadlessRun r = runWithPlayerAt(-0.5f, 5.2f, 420, "1 key down S\n18 key up S\n40 key down W\n60 key up W\n"
                                                      "340 key down S\n357 key up S\n",
                                    dumps);
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    EXPECT_FALSE(r(trigger, 1)["fields"]["isPlayed"].get<bool>());
    EXPECT_TRUE(r(trigger, 60)["fields"]["isPlayed"].get<bool>());
    float widest = 0;
    for (int f = 20; f <= 100; f += 4) {
        float roll = r(shade, f)["transform"]["rotation"][2].get<float>();
        if (roll > 180) roll -= 360;
        widest = std::max(widest, std::abs(roll));
    }
    EXPECT_GT(widest, 3.0f) << "it swings";
    EXPECT_NEAR(r(shade, 330)["transform"]["rotation"][2].get<float>(), 0.0f, 1e-3f) << "and comes to rest";
    EXPECT_NEAR(r(shade, 420)["transform"]["rotation"][2].get<float>(), 0.0f, 1e-3f) << "the second pass is spent";
}

// Coming to the valve, the player sets off the jammed door beside it: something on its far
// side beats on it three times (the door jumps in its frame) and rattles it, once.
TEST(HouseScares, TheJammedDoorBangsAsThePlayerComesToTheValve) {
    const std::string door = "House/LivingRoom/Props/JammedDoor/Model";
    std::vector<std::string> dumps = every(door, 2, 120, 2);
    dumps.insert(dumps.end(), {door + ":AnimationPlayEvent@120", door + ":AnimationSoundEvents@120",
                               "House/LivingRoom/Props/ValveKnockTrigger:TriggerEvent@120"});
    HeadlessRun r = runWithPlayerAt(-0.2f, 7.7f, 120, "1 key down A\n30 key up A\n", dumps);
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    EXPECT_TRUE(r("House/LivingRoom/Props/ValveKnockTrigger:TriggerEvent", 120)["fields"]["isPlayed"].get<bool>());
    EXPECT_TRUE(r(door + ":AnimationPlayEvent", 120)["fields"]["isPlayed"].get<bool>());
    int jumps = 0;
    bool out = false;
    for (int f = 2; f <= 120; f += 2) {
        const bool now = r(door, f)["transform"]["position"][0].get<float>() > 0.1f;
        if (now && !out) ++jumps;
        out = now;
    }
    EXPECT_EQ(jumps, 3) << "three blows";
    EXPECT_NEAR(r(door, 120)["transform"]["position"][0].get<float>(), 0.0f, 1e-4f) << "back in its frame";
    EXPECT_TRUE(r(door + ":AnimationSoundEvents", 120)["fields"]["SoundEvents"][1]["isPlayed"].get<bool>()) << "rattled";
}

// The lantern by the yard gate flickers through its four flame pictures, a new one every
// tenth of a second, its flame turned to face the player.
TEST(HouseScares, TheGateLanternFlickers) {
    const std::string flame = "House/Yard/GateLantern/Flame";
    std::vector<std::string> dumps = every(flame + ":AnimatedTiledTexture", 10, 29, 1);
    dumps.push_back(flame + "@29");
    HeadlessRun r = spine_test::runLevel("house", 29, "", dumps);
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    std::set<int> shown;
    int changes = 0;
    for (int f = 10; f <= 29; ++f) {
        const int index = r(flame + ":AnimatedTiledTexture", f)["fields"]["index"];
        shown.insert(index);
        if (f > 10 && index != r(flame + ":AnimatedTiledTexture", f - 1)["fields"]["index"].get<int>()) ++changes;
    }
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(changes, 4) << "every 5 frames of 0.02 s";
    // The player looks north (+z): the flame's face, its up axis, turns back along -z.
    EXPECT_NEAR(r(flame, 29)["transform"]["worldRotation"][0].get<float>(), 90.0f, 0.01f);
}

// Six shots at the living room door leave six marks on it, each dressed in one of the plaster
// marks' looks at random, so a row of holes is not one stamp repeated.
TEST(HouseScares, ShotsLeaveMarksOfMixedLooks) {
    const std::string holder = "Player/CameraHolder/LookPivot/MainCamera/WeaponHolder";
    const std::string door = "House/Hall/Props/LivingRoomDoorHinge/LivingRoomDoor";
    std::vector<std::string> dumps = {door + "@200"};
    for (int i = 1; i <= 6; ++i) dumps.push_back(door + "/PlasterDust(Clone)#" + std::to_string(i) + ":MeshRenderer@200");
    HeadlessRun r = spine_test::runLevel("house", 200, "1 cursor locked\n35 key down Mouse0\n", dumps,
                                         {holder + ":ItemSwitcher.selectItem=2@8"});
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    EXPECT_EQ(r(door, 200)["children"].size(), 7u) << "the model and six marks";
    std::set<std::string> looks;
    for (int i = 1; i <= 6; ++i) {
        const Json& materials = r(door + "/PlasterDust(Clone)#" + std::to_string(i) + ":MeshRenderer", 200)["fields"]["materials"];
        ASSERT_EQ(materials.size(), 1u);
        looks.insert(materials[0].get<std::string>());
    }
    EXPECT_GT(looks.size(), 1u);
    for (const std::string& look : looks)
        EXPECT_TRUE(look == "BulletHole" || look == "BulletHoleDeep" || look == "BulletHoleChipped") << look;
}

// On top of the hall's high ledge a bulb lights the player's footing while he stands there,
// and goes out once he has stepped off.
TEST(HouseScares, TheLedgeLightBurnsOnlyWhileThePlayerStandsThere) {
    const std::string bulb = "House/Hall/Props/LedgeLight/Bulb";
    HeadlessRun r = runWithPlayerAt(-1.9f, 2.3f, 120, "30 key down S\n60 key up S\n",
                                    {"Player@20", bulb + "@20", "Player@120", bulb + "@120"}, 10.7f);
    ASSERT_EQ(r.at.size(), 4u) << r.log;
    EXPECT_GT(r("Player", 20)["transform"]["worldPosition"][1].get<float>(), 10.0f) << "on the ledge";
    EXPECT_TRUE(r(bulb, 20)["active"].get<bool>());
    EXPECT_LT(r("Player", 120)["transform"]["worldPosition"][1].get<float>(), 2.0f) << "down in the hall";
    EXPECT_FALSE(r(bulb, 120)["active"].get<bool>());
}

}  // namespace
