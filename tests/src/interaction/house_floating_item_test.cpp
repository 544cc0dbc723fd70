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

}  // namespace
