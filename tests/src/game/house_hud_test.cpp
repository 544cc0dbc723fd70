// The house's HUD answers the game manager: a pickup row, a hint and a key prompt, called
// by name the way the interaction code and level events call them.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HouseHud, ShowsRowsHintsAndPrompts) {
    spine_test::TempDataDir data;
    const std::string s = spine_test::runLevel(
        data, "house", 8, "",
        {"HUD/InGameHUD/NotificationPanel/NotificationRow(Clone)/Text:Text@4", "HUD/InGameHUD/HintText:Text@4",
         "HUD/InGameHUD/DownGrabUI/GrabButton1/Label:Text@4", "HUD/InGameHUD/DownGrabUI@4",
         "GAMEMANAGER:Dravik_GameManager@4"},
        {"GAMEMANAGER.AddPickupMessage=flashlight@2", "GAMEMANAGER.ShowHint=Press \"E\" to read@2",
         "GAMEMANAGER.WarningMessage=You have maximum health@3", "GAMEMANAGER.ShowGrabSprites@3"})
                              .log;
    EXPECT_TRUE(has(s, "\"text\": \"捡起 FLASHLIGHT\"")) << s;
    EXPECT_TRUE(has(s, "\"text\": \"Press \\\"E\\\" to read\"")) << s;
    EXPECT_TRUE(has(s, "\"text\": \"G\"")) << "the default pickup key on its cap\n" << s;
    EXPECT_TRUE(has(s, "\"name\": \"DownGrabUI\", \"tag\": \"Untagged\", \"layer\": \"Default\", \"active\": true")) << s;
    EXPECT_FALSE(has(s, "Exception")) << s;
}

}  // namespace
