// The house's HUD answers the game manager: a pickup row, a hint and a key prompt, called
// by name the way the interaction code and level events call them.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HouseHud, ShowsRowsHintsAndPrompts) {
    spine_test::TempDataDir data;
    // The number after @ is a frame. The calls run in frames 2 and 3 and the objects are dumped in
    // frame 4, when the row, the hint and the prompt they produce can be seen.
    const std::string s = spine_test::runLevel(
        data, "house", 8, "",
        {"HUD/InGameHUD/NotificationPanel/NotificationRow(Clone)/Text:Text@4", "HUD/InGameHUD/HintText:Text@4",
         "HUD/InGameHUD/DownGrabUI/GrabButton1/Label:Text@4", "HUD/InGameHUD/DownGrabUI@4",
         "GAMEMANAGER:Dravik_GameManager@4"},
        {"GAMEMANAGER.AddPickupMessage=flashlight@2", "GAMEMANAGER.ShowHint=Press \"E\" to read@2",
         "GAMEMANAGER.WarningMessage=You have maximum health@3", "GAMEMANAGER.ShowGrabSprites@3"})
                              .log;
    // The item name is passed in lower case and shown in capitals after the Chinese words for
    // "pick up".
    EXPECT_TRUE(has(s, "\"text\": \"捡起 FLASHLIGHT\"")) << s;
    // The dump is JSON, so the quotes inside the hint appear escaped in the log.
    EXPECT_TRUE(has(s, "\"text\": \"Press \\\"E\\\" to read\"")) << s;
    EXPECT_TRUE(has(s, "\"text\": \"G\"")) << "the default pickup key on its cap\n" << s;
    // The dump writes these fields side by side, so one search ties the active flag to this very
    // object.
    EXPECT_TRUE(has(s, "\"name\": \"DownGrabUI\", \"tag\": \"Untagged\", \"layer\": \"Default\", \"active\": true")) << s;
    EXPECT_FALSE(has(s, "Exception")) << s;
}

// The game manager's config pass-throughs and the inventory's item operations, called by
// name with their arguments as one list, answer the console.
TEST(HouseHud, TheConfigAndTheInventoryAnswerCallsByName) {
    // The frames put the calls in order. "Use" is read as "E" in frame 2, rewritten in frame 3 and
    // read back as "F" in frame 4. The item amount goes from 2 when added to 5 when set, then to 3
    // after 2 are removed, with a read one frame after each change. Raw strings keep the quotes of
    // the JSON argument lists readable.
    const auto r = spine_test::runLevel(
        "house", 8, "", {},
        {"GAMEMANAGER.ExistFile=GameConfig@2", "GAMEMANAGER.ContainsSection=Input@2",
         "GAMEMANAGER.GetKeysSectionCount=Input@2", R"(GAMEMANAGER.Deserialize=["Input", "Use"]@2)",
         R"(GAMEMANAGER.Serialize=["Input", "Use", "F"]@3)", R"(GAMEMANAGER.Deserialize=["Input", "Use"]@4)",
         R"(GAMEMANAGER.ContainsKeyValue=["Input", "Use", "F"]@4)",
         R"(GAMEMANAGER.RemoveSectionKey=["Input", "Zoom"]@4)",
         R"(GAMEMANAGER.ContainsSectionKey=["Input", "Zoom"]@5)",
         "GAMEMANAGER:Inventory.AddItemToSlot=[0, 2]@2", "GAMEMANAGER:Inventory.GetItemAmount=0@3",
         "GAMEMANAGER:Inventory.SetItemAmount=[0, 5]@4", "GAMEMANAGER:Inventory.GetItemAmount=0@5",
         "GAMEMANAGER:Inventory.RemoveItemAmount=[0, 2]@6", "GAMEMANAGER:Inventory.GetItemAmount=0@7",
         "GAMEMANAGER:Inventory.CheckItemIDInventory=0@7"});
    // Some calls are made more than once, so an answer is looked up by both its name and its
    // frame.
    auto value = [&](const std::string& call, long frame) { return r(call, frame)["value"]; };
    EXPECT_EQ(value("GAMEMANAGER.ExistFile", 2), true) << r.log;
    EXPECT_EQ(value("GAMEMANAGER.ContainsSection", 2), true);
    // Checks a lower bound instead of an exact count, so adding a binding does not break the test.
    EXPECT_GT(value("GAMEMANAGER.GetKeysSectionCount", 2).get<int>(), 10);
    EXPECT_EQ(value("GAMEMANAGER.Deserialize", 2), "E");
    EXPECT_EQ(value("GAMEMANAGER.Deserialize", 4), "F");
    EXPECT_EQ(value("GAMEMANAGER.ContainsKeyValue", 4), true);
    EXPECT_EQ(value("GAMEMANAGER.ContainsSectionKey", 5), false);
    EXPECT_EQ(value("GAMEMANAGER:Inventory.GetItemAmount", 3), 2);
    EXPECT_EQ(value("GAMEMANAGER:Inventory.GetItemAmount", 5), 5);
    EXPECT_EQ(value("GAMEMANAGER:Inventory.GetItemAmount", 7), 3);
    EXPECT_EQ(value("GAMEMANAGER:Inventory.CheckItemIDInventory", 7), true);
    // A call that fails may still leave the values above correct, so the log is also searched for
    // error lines.
    EXPECT_FALSE(has(r.log, "[error]")) << r.log;
}

}  // namespace
