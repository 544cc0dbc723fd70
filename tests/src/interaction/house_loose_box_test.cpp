// The kitchen's loose box, headless: looked at, it is taken up with the grab key, carried in
// front of the camera (the hint row gone, the grab prompts shown), thrown across the kitchen,
// and lies on the floor somewhere else.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string kDrag = "Player/CameraHolder/LookPivot:DragRigidbody";
const std::string kBox = "House/Kitchen/Props/LooseBox";
const std::string kRow = "HUD/InGameHUD/InteractSprite";
const std::string kGrabBar = "HUD/InGameHUD/DownGrabUI";

float at(const spine_test::Json& dump, int axis) { return dump["transform"]["worldPosition"][axis].get<float>(); }

TEST(HouseLooseBox, TakenUpCarriedAndThrownAcrossTheKitchen) {
    const std::string replay = spine_test::sourceFile("tests/src/interaction/replays/house_loose_box.replay");
    ASSERT_FALSE(replay.empty());
    auto r = spine_test::runLevel("house", 250, replay,
                                  {kDrag + "@94", kBox + "@94", kDrag + "@120", kBox + "@120", kRow + "@120",
                                   kGrabBar + "@120", kDrag + "@132", kBox + "@250", kBox + ":Rigidbody@250"});
    ASSERT_EQ(r.at.size(), 9u) << r.log;
    // 1. The drag ray rests on the box.
    EXPECT_EQ(r(kDrag, 94)["fields"]["objectRaycast"], kBox);
    EXPECT_FALSE(r(kDrag, 94)["fields"]["isObjectHeld"].get<bool>());
    // 2. G takes it up: carried 1.75 m ahead (it lay about 2 m away), off the floor, with the
    // grab prompts in place of the hint row.
    EXPECT_TRUE(r(kDrag, 120)["fields"]["isObjectHeld"].get<bool>());
    EXPECT_FLOAT_EQ(r(kDrag, 120)["fields"]["distance"].get<float>(), 1.75f);
    EXPECT_GT(at(r(kBox, 120), 1), at(r(kBox, 94), 1) + 0.5f);
    EXPECT_FALSE(r(kRow, 120)["active"].get<bool>());
    EXPECT_TRUE(r(kGrabBar, 120)["active"].get<bool>());
    // 3. T throws it; the lean comes back a frame later with the log line.
    EXPECT_FALSE(r(kDrag, 132)["fields"]["isObjectHeld"].get<bool>());
    EXPECT_NE(r.log.find("Throw\n"), std::string::npos);
    // 4. It lies on the kitchen floor again, well away from where it was.
    const float moved = std::hypot(at(r(kBox, 250), 0) - at(r(kBox, 94), 0), at(r(kBox, 250), 2) - at(r(kBox, 94), 2));
    EXPECT_GT(moved, 1.5f);
    EXPECT_NEAR(at(r(kBox, 250), 1), 0.25f, 0.02f) << "resting on the floor";
    EXPECT_GT(at(r(kBox, 250), 0), 6.0f) << "still in the kitchen";
    EXPECT_TRUE(r(kBox + ":Rigidbody", 250)["fields"]["useGravity"].get<bool>());
}

}  // namespace
