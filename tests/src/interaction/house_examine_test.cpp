// Examining in the house, headless: the note on the hall table is taken up, read and put back
// where it lay; the vase beside it floats in front of the eye, shows its name while "X" is
// held, is turned and goes back onto the table.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using spine_test::Json;

// Plays recorded input through the house level without a window and compares snapshots taken at
// chosen frames. Each test hands runLevel() a list of requests written as a path, "@" and a frame,
// then reads the JSON back with the same path and frame. Early snapshots serve as the baseline for
// where an object lay, middle ones show it in hand, and late ones show it returned.
const std::string kExamine = "Player/CameraHolder/LookPivot:ExamineManager";
const std::string kLook = "Player/CameraHolder/LookPivot:MouseLook";
// A path without a colon asks for the object itself, which gives its layer, active flag and
// transform; one with a colon asks for a component and gives its fields.
const std::string kNote = "House/Hall/Props/Note";
const std::string kVase = "House/Hall/Props/Vase";
const std::string kPanel = "HUD/InGameHUD/PaperTextUI";
const std::string kPaperText = "HUD/InGameHUD/PaperTextUI/PaperReadText:Text";
const std::string kRow = "HUD/InGameHUD/InteractSprite:Text";
const std::string kPrompts = "HUD/InGameHUD/DownExamineUI";

// Straight-line distance between two positions stored as JSON arrays; both need at least three
// numbers.
float distanceBetween(const Json& a, const Json& b) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = a[i].get<float>() - b[i].get<float>();
        sum += d * d;
    }
    return std::sqrt(sum);
}

TEST(HouseExamine, TheNoteOnTheHallTableIsReadAndPutBack) {
    const std::string replay = spine_test::sourceFile("tests/src/interaction/replays/house_note.replay");
    // An empty string means there is no input to play, so the test stops here instead of failing
    // later on every snapshot.
    ASSERT_FALSE(replay.empty());
    spine_test::HeadlessRun r = spine_test::runLevel(
        "house", 80, replay,
        {kExamine + "@8", kNote + "@8", kExamine + "@30", kNote + "@30", kPanel + "@30", kPaperText + "@30",
         kLook + "@30", kPanel + "@50", kExamine + "@70", kNote + "@70", kLook + "@70", kRow + "@8", kPrompts + "@30",
         kPrompts + "@70"});
    // One snapshot per request. Checking the count first stops the test with the run's log when
    // one is missing, before anything is read from it.
    ASSERT_EQ(r.at.size(), 14u) << r.log;
    // Object references are written as scene paths, so the link can be compared with the note's
    // own path.
    EXPECT_EQ(r(kExamine, 8)["fields"]["objectRaycast"], kNote);
    EXPECT_EQ(r(kRow, 8)["fields"]["text"], "Examine");
    EXPECT_EQ(r(kExamine, 8)["fields"]["grabKey"], "G");
    EXPECT_EQ(r(kExamine, 8)["fields"]["examineKey"], "X");
    // Up in front of the eye, on the examine layer, the text open and the look locked.
    EXPECT_TRUE(r(kExamine, 30)["fields"]["isObjectHeld"].get<bool>());
    EXPECT_TRUE(r(kExamine, 30)["fields"]["isReaded"].get<bool>());
    EXPECT_EQ(r(kNote, 30)["layer"], "Examine");
    EXPECT_TRUE(r(kPanel, 30)["active"].get<bool>());
    EXPECT_EQ(r(kPaperText, 30)["fields"]["text"],
              "The living room key is on this table. If the power fails, the breaker is in the kitchen, under the "
              "beam. I locked the door code in my dresser; its key is by the bed. The bedroom gate opens with the "
              "valve. Do not let it out.");
    EXPECT_FALSE(r(kLook, 30)["fields"]["enabled"].get<bool>());
    EXPECT_TRUE(r(kPrompts, 30)["active"].get<bool>());
    // The second "X" closed it; "G" put the note back, kinematic, where it lay.
    EXPECT_FALSE(r(kPanel, 50)["active"].get<bool>());
    EXPECT_FALSE(r(kExamine, 70)["fields"]["isObjectHeld"].get<bool>());
    EXPECT_EQ(r(kNote, 70)["layer"], "Interact");
    // Compared exactly with frame 8, with no tolerance: the note has to return to its stored pose,
    // not merely near it.
    EXPECT_EQ(r(kNote, 70)["transform"]["worldPosition"], r(kNote, 8)["transform"]["worldPosition"]);
    EXPECT_EQ(r(kNote, 70)["transform"]["worldRotation"], r(kNote, 8)["transform"]["worldRotation"]);
    EXPECT_TRUE(r(kLook, 70)["fields"]["enabled"].get<bool>());
    EXPECT_FALSE(r(kPrompts, 70)["active"].get<bool>());
}

TEST(HouseExamine, TheVaseShowsItsNameIsTurnedAndGoesBackOnTheTable) {
    const std::string replay = spine_test::sourceFile("tests/src/interaction/replays/house_vase.replay");
    ASSERT_FALSE(replay.empty());
    const std::string camera = "Player/CameraHolder/LookPivot/MainCamera";
    spine_test::HeadlessRun r =
        spine_test::runLevel("house", 150, replay,
                             {kVase + "@8", kVase + "@35", camera + "@35", "HUD/InGameHUD/HintText:Text@35",
                              "Player:PlayerController@35", kVase + "@55", kVase + "@150"});
    ASSERT_EQ(r.at.size(), 7u) << r.log;
    // 0.6 m is the distance at which the vase is held before the camera, give or take 3 cm.
    EXPECT_NEAR(distanceBetween(r(kVase, 35)["transform"]["worldPosition"], r(camera, 35)["transform"]["worldPosition"]),
                0.6f, 0.03f);
    EXPECT_EQ(r("HUD/InGameHUD/HintText:Text", 35)["fields"]["text"], "Grandmother's vase");
    // Examining also takes away the player's control of walking, not only the look.
    EXPECT_FALSE(r("Player:PlayerController", 35)["fields"]["controllable"].get<bool>());
    const float yaw = r(kVase, 55)["transform"]["worldRotation"][1].get<float>();
    // Angles above 180 are folded to negative ones so that a tiny turn backwards does not pass as
    // a large one: 359 becomes -1 and fails, 345 becomes -15 and passes. The turn is measured from
    // world zero, not from the vase's earlier snapshot.
    EXPECT_GT(std::abs(yaw > 180.0f ? yaw - 360.0f : yaw), 10.0f) << "turned with the left button";
    // Unlike the note, the vase may end up to a centimetre from where it stood.
    EXPECT_LT(distanceBetween(r(kVase, 150)["transform"]["worldPosition"], r(kVase, 8)["transform"]["worldPosition"]),
              0.01f)
        << "back on the table";
    EXPECT_EQ(r(kVase, 150)["layer"], "Interact");
}

}  // namespace
