// The house's floating icons, headless: at the start the hall table's key and flashlight are
// within reach and in sight, so they carry icons under the HUD; the kitchen's box does not.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

namespace {

using spine_test::Json;

TEST(HouseFloatingItem, TheHallTablesPickupsCarryIconsAtTheStart) {
    const std::string icon = "HUD/InGameHUD/FloatingIcons/FloatingIcon(Clone)";
    spine_test::HeadlessRun r = spine_test::runLevel(
        "house", 30, "", {"GAMEMANAGER:UIFloatingItem@30", icon + "#1:FloatingItemInfo@30", icon + "#2:FloatingItemInfo@30"});
    ASSERT_EQ(r.at.size(), 3u) << r.log;
    const Json icons = r("GAMEMANAGER:UIFloatingItem", 30)["fields"];
    const Json info = r(icon + "#1:FloatingItemInfo", 30)["fields"];
    const Json second = r(icon + "#2:FloatingItemInfo", 30)["fields"];
    const Json near = Json::array({"House/Hall/Props/HallKey", "House/Hall/Props/HallFlashlight"});
    EXPECT_EQ(icons["ItemsInDistance"], near);
    EXPECT_EQ(icons["ItemsFloatingCache"].size(), 2u);
    EXPECT_NE(std::find(icons["AllItemsList"].begin(), icons["AllItemsList"].end(), "House/Kitchen/Props/LooseBox"),
              icons["AllItemsList"].end())
        << "every Grab object";
    EXPECT_EQ(info["ObjectToFollow"], "House/Hall/Props/HallKey");
    EXPECT_EQ(second["ObjectToFollow"], "House/Hall/Props/HallFlashlight");
    EXPECT_TRUE(second["isVisible"].get<bool>());
    EXPECT_TRUE(info["isVisible"].get<bool>());
    EXPECT_FALSE(info["isObjectOverflowing"].get<bool>());
}

// The note is not one of the things to take, so it has no icon of its own; still, while it is
// up in front of the eye the rings of the key and the flashlight beside it must not be drawn
// over its text, and once it is back on the table they show again.
TEST(HouseFloatingItem, NoIconShowsWhileTheHallNoteIsExamined) {
    const std::string icon = "HUD/InGameHUD/FloatingIcons/FloatingIcon(Clone)";
    const std::string replay = spine_test::sourceFile("tests/src/interaction/replays/house_note.replay");
    ASSERT_FALSE(replay.empty());
    std::vector<std::string> dumps;
    for (int frame : {8, 30, 79})
        for (const std::string& which : {icon + "#1:Image", icon + "#2:Image"})
            dumps.push_back(which + "@" + std::to_string(frame));
    spine_test::HeadlessRun r = spine_test::runLevel("house", 80, replay, dumps);
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    for (const std::string& which : {icon + "#1:Image", icon + "#2:Image"}) {
        EXPECT_TRUE(r(which, 8)["fields"]["enabled"].get<bool>()) << which << " before the take-up";
        EXPECT_FALSE(r(which, 30)["fields"]["enabled"].get<bool>()) << which << " while the note is read";
        EXPECT_TRUE(r(which, 79)["fields"]["enabled"].get<bool>()) << which << " after the release";
    }
}

}  // namespace
