// The light items in the house, headless: the flashlight on the hall table is taken with
// "E", the "Flashlight" binding (F) draws it and lights it, and the battery drains while it
// shines; a second F puts it away. The candle, brought out by the switcher, burns down.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using spine_test::Json;

// Object paths run from the scene's root with slashes, and a colon names a component on the
// object. The tests add "@frame" to ask for a snapshot, then look it up by the same path and the
// frame number.
const std::string kHolder = "Player/CameraHolder/LookPivot/MainCamera/WeaponHolder";
const std::string kFlash = kHolder + "/Flashlight:FlashlightScript";
const std::string kModel = kHolder + "/Flashlight/FlashlightModel";
const std::string kBeam = kHolder + "/Flashlight/FlashlightModel/Beam:Light";
const std::string kIndicator = "HUD/InGameHUD/BatterySprites";
const std::string kSwitcher = kHolder + ":ItemSwitcher";

std::string replay() { return spine_test::sourceFile("tests/src/inventory/replays/house_flashlight.replay"); }

// Reads the charge out of a snapshot, so the frame must be one the run was asked for with kFlash,
// such as kFlash + "@400".
float charge(const spine_test::HeadlessRun& r, long frame) {
    return r(kFlash, frame)["fields"]["batteryPercentage"].get<float>();
}

TEST(HouseFlashlight, TakenFromTheTableItLightsOnFAndDrains) {
    // Without the replay's key presses the run would still go through, and the later checks would
    // fail for a misleading reason, so an empty text stops the test here.
    ASSERT_FALSE(replay().empty());
    auto r = spine_test::runLevel("house", 400, replay(),
                                  {kIndicator + "@5", "GAMEMANAGER:Inventory@14", kIndicator + "@14", kFlash + "@19",
                                   kBeam + "@19", kModel + "@19", kFlash + "@60", kBeam + "@60", kModel + "@60",
                                   kSwitcher + "@60", kFlash + "@400"});
    // Every snapshot asked for must have come back before one is looked up; the assertion ends the
    // test and prints the run's log otherwise.
    ASSERT_EQ(r.at.size(), 11u) << r.log;
    // Hidden until the flashlight is held.
    EXPECT_FALSE(r(kIndicator, 5)["active"].get<bool>());
    // Item id 5 is the flashlight; the reload test below places its own pickup with the same id.
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 14)["fields"]["items"], Json::array({5}));
    EXPECT_TRUE(r(kIndicator, 14)["active"].get<bool>());
    // Picked up, still in the pocket: no beam.
    EXPECT_TRUE(r(kFlash, 19)["fields"]["PickedFlashlight"].get<bool>());
    EXPECT_FALSE(r(kModel, 19)["active"].get<bool>());
    EXPECT_FALSE(r(kBeam, 19)["fields"]["enabled"].get<bool>());
    EXPECT_EQ(charge(r, 19), 100.0f);
    // F brought it out: drawn, lit at the draw's event, held item 0, and draining.
    EXPECT_TRUE(r(kModel, 60)["active"].get<bool>());
    EXPECT_TRUE(r(kFlash, 60)["fields"]["on"].get<bool>());
    EXPECT_TRUE(r(kBeam, 60)["fields"]["enabled"].get<bool>());
    EXPECT_EQ(r(kSwitcher, 60)["fields"]["currentItem"], 0);
    EXPECT_LT(charge(r, 60), 100.0f);
    // 100 / 300 percent per second of beam; lit from about frame 35, frames of 0.02 s.
    EXPECT_LT(charge(r, 400), charge(r, 60));
    // From frame 35 to 400 is 365 frames, or 7.3 s of beam, which costs about 2.43 percent and
    // leaves about 97.57. The tolerance of 0.1 is worth 0.3 s, or 15 frames, so the exact frame at
    // which the draw lights the beam may shift a little.
    EXPECT_NEAR(charge(r, 400), 100.0f - 100.0f / 300.0f * (400 - 35) * 0.02f, 0.1f);
}

// A flashlight that lasts two seconds, run flat, then reloaded the way a player does it: the
// tab panel, the batteries' slot, Combine, the flashlight's slot.
TEST(HouseFlashlight, RunFlatItIsReloadedFromABatteryThroughTheTabPanel) {
    Json house = spine_test::levelToCopy("house.json");
    // Builds a pickup as level data: a small box on the Interact layer whose ItemID gives the
    // inventory id and amount. Only the name, z, id and amount vary, so the pickups stand in a row
    // at one height.
    auto pickup = [](const std::string& name, float z, int id, int amount) {
        return Json{{"name", name}, {"layer", "Interact"},
                    {"transform", {{"position", {0, 1.98, z}}, {"scale", {0.3, 0.3, 0.3}}}},
                    {"components", Json::array({{{"type", "BoxCollider"}},
                                                 {{"type", "ItemID"},
                                                  {"fields", {{"ItemType", "InventoryItem"}, {"InventoryID", id},
                                                              {"Amount", amount}, {"DestroyOnPickup", true}}}}})}};
    };
    // The loop takes references, so the override and the added children change the house itself
    // and are written out with it.
    for (Json& o : house["objects"]) {
        // With a life of 2 s the charge falls by 50 percent a second. F at frame 45 leaves nearly
        // 4 s of beam before the snapshot at 240, enough to run it flat.
        if (o["name"] == "Player")
            o["overrides"] = Json::array({{{"target", "CameraHolder/LookPivot/MainCamera/WeaponHolder/Flashlight"},
                                           {"component", "FlashlightScript"},
                                           {"fields", {{"batteryLifeInSec", 2}}}}});
        if (o["name"] == "House") {
            o["children"].push_back(pickup("BatteriesHere", -0.3f, 2, 2));
            o["children"].push_back(pickup("FlashlightHere", 0.2f, 5, 1));
        }
    }
    // The directory object is declared before the run and outlives it, so the level file inside is
    // there while the game reads it.
    spine_test::TempDataDir data;
    const std::string level = (data.root() / "house_short_battery.json").string();
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before runLevel opens it.
    std::ofstream(level) << house.dump(1);
    const std::string combine = "HUD/TabPanel/CombineButton";
    // The two E presses take the two pickups, and F lights the beam. The clicks are plain screen
    // positions, so a change to the panel's layout means new numbers here. The snapshots at 250
    // and 260 stand on either side of the first click, to show that it is the click that brings
    // out Combine.
    auto r = spine_test::runLevel(data, level, 280,
                                  "1 cursor locked\n5 key down E\n6 key up E\n40 key down E\n41 key up E\n"
                                  "45 key down F\n46 key up F\n"
                                  "245 key down Tab\n246 key up Tab\n"
                                  "255 pointer down 0 640 570\n256 pointer up 0 640 570\n"     // the batteries
                                  "265 pointer down 0 950 192\n266 pointer up 0 950 192\n"     // Combine, above Use
                                  "275 pointer down 0 640 522\n276 pointer up 0 640 522\n",    // the flashlight
                                  {kFlash + "@90", kBeam + "@90", kFlash + "@240", kBeam + "@240", combine + "@250",
                                   combine + "@260", kFlash + "@280", "GAMEMANAGER:Inventory@280"});
    ASSERT_EQ(r.at.size(), 8u) << r.log;
    EXPECT_TRUE(r(kBeam, 90)["fields"]["enabled"].get<bool>());
    EXPECT_EQ(r(kFlash, 90)["fields"]["Batteries"], 2);
    // The beam was on for longer than the battery lasts, so an exact zero also shows that the
    // charge stops there and does not go negative.
    EXPECT_EQ(charge(r, 240), 0.0f);
    EXPECT_LT(r(kBeam, 240)["fields"]["intensity"].get<float>(), 0.05f) << "flat: the beam has died away";
    EXPECT_FALSE(r(combine, 250)["active"].get<bool>());
    EXPECT_TRUE(r(combine, 260)["active"].get<bool>()) << "the batteries' slot offers Combine";
    // The reload comes with the click at frames 275 and 276. At one percent a frame only about 5
    // percent can be gone by 280, so 90 leaves some room for when the click takes effect.
    EXPECT_GE(charge(r, 280), 90.0f) << "full again (and draining at once: half its charge a second here)";
    EXPECT_EQ(r(kFlash, 280)["fields"]["Batteries"], 1) << "one battery spent";
}

// The lantern needs no fuel: taken up, chosen in the tab panel and brought out with Use, it
// is the held light (item 3) and its glow lights the way; the flashlight stays in the pocket.
TEST(HouseLantern, BroughtOutFromTheTabPanelItLightsTheWay) {
    Json house = spine_test::levelToCopy("house.json");
    auto pickup = [](const std::string& name, float z, int id) {
        return Json{{"name", name}, {"layer", "Interact"},
                    {"transform", {{"position", {0, 1.98, z}}, {"scale", {0.3, 0.3, 0.3}}}},
                    {"components", Json::array({{{"type", "BoxCollider"}},
                                                 {{"type", "ItemID"},
                                                  {"fields", {{"ItemType", "InventoryItem"}, {"InventoryID", id},
                                                              {"Amount", 1}, {"DestroyOnPickup", true}}}}})}};
    };
    for (Json& o : house["objects"])
        if (o["name"] == "House") {
            // The batteries are taken first and fill the first slot, which puts the lantern in the
            // second. That is why its click uses the same point, 640 522, as the flashlight's in
            // the reload test.
            o["children"].push_back(pickup("BatteriesHere", -0.3f, 2));
            o["children"].push_back(pickup("LanternHere", 0.2f, 8));
        }
    spine_test::TempDataDir data;
    const std::string level = (data.root() / "house_lantern.json").string();
    std::ofstream(level) << house.dump(1);
    const std::string lantern = kHolder + "/Lantern/LanternModel";
    // Pointer y grows upwards: the first slot at 570 is above the second at 522, and Combine at
    // 192 is above Use at 142. The Tab at frame 90 closes the panel again, so the lantern is
    // judged in normal play.
    auto r = spine_test::runLevel(data, level, 200,
                                  "1 cursor locked\n5 key down E\n6 key up E\n40 key down E\n41 key up E\n"
                                  "60 key down Tab\n61 key up Tab\n"
                                  "70 pointer down 0 640 522\n71 pointer up 0 640 522\n"  // the lantern's slot
                                  "80 pointer down 0 950 142\n81 pointer up 0 950 142\n"  // Use
                                  "90 key down Tab\n91 key up Tab\n",
                                  {lantern + "@55", "GAMEMANAGER:Inventory@55", lantern + "@200", lantern + "/Glow:Light@200",
                                   kSwitcher + "@200", kModel + "@200"});
    ASSERT_EQ(r.at.size(), 6u) << r.log;
    // The order counts as well as the contents, because the click on the second slot relies on the
    // lantern having come second.
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 55)["fields"]["items"], Json::array({2, 8}));
    EXPECT_FALSE(r(lantern, 55)["active"].get<bool>()) << "in the pocket until it is chosen";
    // activeInHierarchy asks for the parents to be active too, so a lantern model switched on
    // under a hidden holder would not pass.
    EXPECT_TRUE(r(lantern, 200)["activeInHierarchy"].get<bool>());
    EXPECT_TRUE(r(lantern + "/Glow:Light", 200)["fields"]["enabled"].get<bool>());
    EXPECT_EQ(r(kSwitcher, 200)["fields"]["currentItem"], 3);
    EXPECT_FALSE(r(kModel, 200)["active"].get<bool>());
}

TEST(HouseFlashlight, ASecondFPutsItAwayAndTheChargeStays) {
    // The extra lines are joined straight onto the replay's text, so that file has to end with a
    // line break. Otherwise its last line and the press at frame 100 would run together.
    auto r = spine_test::runLevel("house", 200, replay() + "100 key down F\n101 key up F\n",
                                  {kFlash + "@99", kFlash + "@160", kFlash + "@200", kModel + "@160", kBeam + "@160"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_FALSE(r(kModel, 160)["active"].get<bool>());
    EXPECT_FALSE(r(kBeam, 160)["fields"]["enabled"].get<bool>());
    EXPECT_FALSE(r(kFlash, 160)["fields"]["on"].get<bool>());
    EXPECT_LT(charge(r, 160), 100.0f);
    // The charges must be exactly equal: 40 frames with the beam still on would have cost about
    // 0.27 percent.
    EXPECT_EQ(charge(r, 200), charge(r, 160));
}

TEST(HouseCandle, BroughtOutByTheSwitcherItBurnsDown) {
    const std::string candle = kHolder + "/Candle";
    // There is no input at all. The last argument sets the switcher's selectItem to 1, the candle,
    // at frame 10, ten frames before the first snapshots.
    auto r = spine_test::runLevel("house", 200, "",
                                  {candle + "/CandleModel@20", candle + "/CandleModel/Body@20",
                                   candle + "/CandleModel/Flame/Glow@20", candle + "/CandleModel/Body@200"},
                                  {kSwitcher + ".selectItem=1@10"});
    ASSERT_EQ(r.at.size(), 4u) << r.log;
    EXPECT_TRUE(r(candle + "/CandleModel", 20)["active"].get<bool>());
    EXPECT_TRUE(r(candle + "/CandleModel/Flame/Glow", 20)["activeInHierarchy"].get<bool>());
    // Index 1 is the y scale, so the candle's height is what is compared over the 180 frames, or
    // 3.6 s, between the snapshots.
    const float before = r(candle + "/CandleModel/Body", 20)["transform"]["scale"][1].get<float>();
    const float after = r(candle + "/CandleModel/Body", 200)["transform"]["scale"][1].get<float>();
    EXPECT_LT(after, before);
    // The lower bound tells a candle that is burning down from one that has already shrunk to a
    // stub.
    EXPECT_GT(after, 0.04f);
}

}  // namespace
