// The light items in the house, headless: the flashlight on the hall table is taken with
// "E", the "Flashlight" binding (F) draws it and lights it, and the battery drains while it
// shines; a second F puts it away. The candle, brought out by the switcher, burns down.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using spine_test::Json;

const std::string kHolder = "Player/CameraHolder/LookPivot/MainCamera/WeaponHolder";
const std::string kFlash = kHolder + "/Flashlight:FlashlightScript";
const std::string kModel = kHolder + "/Flashlight/FlashlightModel";
const std::string kBeam = kHolder + "/Flashlight/FlashlightModel/Beam:Light";
const std::string kIndicator = "HUD/InGameHUD/BatterySprites";
const std::string kSwitcher = kHolder + ":ItemSwitcher";

std::string replay() { return spine_test::sourceFile("tests/src/inventory/replays/house_flashlight.replay"); }

float charge(const spine_test::HeadlessRun& r, long frame) {
    return r(kFlash, frame)["fields"]["batteryPercentage"].get<float>();
}

TEST(HouseFlashlight, TakenFromTheTableItLightsOnFAndDrains) {
    ASSERT_FALSE(replay().empty());
    auto r = spine_test::runLevel("house", 400, replay(),
                                  {kIndicator + "@5", "GAMEMANAGER:Inventory@14", kIndicator + "@14", kFlash + "@19",
                                   kBeam + "@19", kModel + "@19", kFlash + "@60", kBeam + "@60", kModel + "@60",
                                   kSwitcher + "@60", kFlash + "@400"});
    ASSERT_EQ(r.at.size(), 11u) << r.log;
    // Hidden until the flashlight is held.
    EXPECT_FALSE(r(kIndicator, 5)["active"].get<bool>());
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
    EXPECT_NEAR(charge(r, 400), 100.0f - 100.0f / 300.0f * (400 - 35) * 0.02f, 0.1f);
}

TEST(HouseFlashlight, ASecondFPutsItAwayAndTheChargeStays) {
    auto r = spine_test::runLevel("house", 200, replay() + "100 key down F\n101 key up F\n",
                                  {kFlash + "@99", kFlash + "@160", kFlash + "@200", kModel + "@160", kBeam + "@160"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_FALSE(r(kModel, 160)["active"].get<bool>());
    EXPECT_FALSE(r(kBeam, 160)["fields"]["enabled"].get<bool>());
    EXPECT_FALSE(r(kFlash, 160)["fields"]["on"].get<bool>());
    EXPECT_LT(charge(r, 160), 100.0f);
    EXPECT_EQ(charge(r, 200), charge(r, 160));
}

TEST(HouseCandle, BroughtOutByTheSwitcherItBurnsDown) {
    const std::string candle = kHolder + "/Candle";
    auto r = spine_test::runLevel("house", 200, "",
                                  {candle + "/CandleModel@20", candle + "/CandleModel/Body@20",
                                   candle + "/CandleModel/Flame/Glow@20", candle + "/CandleModel/Body@200"},
                                  {kSwitcher + ".selectItem=1@10"});
    ASSERT_EQ(r.at.size(), 4u) << r.log;
    EXPECT_TRUE(r(candle + "/CandleModel", 20)["active"].get<bool>());
    EXPECT_TRUE(r(candle + "/CandleModel/Flame/Glow", 20)["activeInHierarchy"].get<bool>());
    const float before = r(candle + "/CandleModel/Body", 20)["transform"]["scale"][1].get<float>();
    const float after = r(candle + "/CandleModel/Body", 200)["transform"]["scale"][1].get<float>();
    EXPECT_LT(after, before);
    EXPECT_GT(after, 0.04f);
}

}  // namespace
