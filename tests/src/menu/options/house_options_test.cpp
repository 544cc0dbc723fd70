// The options in the house, played through the pause menu with the pointer and the keys:
// one graphics change ends as "Custom" with GraphicQuality 3 in the file (and the end of the
// pause closes the panel), and "Use" rebound
// to the flashlight's key, overwritten, then takes the hall key and opens the living room
// door with that key.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using spine_test::Json;

std::string stored(const std::string& file, const std::string& key) {
    const std::string start = "\n" + key + " \"";
    auto at = file.find(start);
    if (at == std::string::npos) return "<none>";
    at += start.size();
    return file.substr(at, file.find('"', at) - at);
}

TEST(HouseOptions, OneShadowChangeTurnsThePresetCustomAndIsStored) {
    spine_test::TempDataDir data;
    const std::string replay = spine_test::sourceFile("tests/src/menu/options/replays/house_custom_shadows.replay");
    ASSERT_FALSE(replay.empty());
    const std::string caption = "HUD/Options/OptionsPanel/Sections/Quality/Preset/Choice/Caption:Text";
    auto r = spine_test::runLevel(data, "house", 20, replay,
                                  {"HUD/Options:UIOptions@9", "HUD/Options:UIOptions@13", caption + "@13", "engine@20",
                                   "HUD/Options/OptionsPanel@16", "HUD/Options/OptionsPanel@19"},
                                  {"GAMEMANAGER:Dravik_GameManager.Unpause@17"});
    ASSERT_EQ(r.at.size(), 6u) << r.log;
    EXPECT_TRUE(r("HUD/Options/OptionsPanel", 16)["active"].get<bool>());
    EXPECT_FALSE(r("HUD/Options/OptionsPanel", 19)["active"].get<bool>()) << "the pause's end closes the options";
    EXPECT_EQ(r("HUD/Options:UIOptions", 9)["fields"]["qualityLevel"], 2) << "the engine's High is shown";
    EXPECT_EQ(r("HUD/Options:UIOptions", 13)["fields"]["qualityLevel"], 3);
    EXPECT_EQ(r(caption, 13)["fields"]["text"], "Custom");
    const std::string file = data.readConfig("GameConfig");
    EXPECT_EQ(stored(file, "GraphicQuality"), "3") << file;
    EXPECT_EQ(stored(file, "ShadowResolution"), "3");
    EXPECT_EQ(stored(file, "TextureQuality"), "-1") << "never changed since start";
    EXPECT_EQ(r("engine", 20)["quality"]["shadowResolution"], 3) << r("engine", 20).dump();
}

TEST(HouseOptions, UseReboundToTheFlashlightsKeyOpensTheDoorWithIt) {
    spine_test::TempDataDir data;
    const std::string replay = spine_test::sourceFile("tests/src/menu/options/replays/house_rebind_use.replay");
    ASSERT_FALSE(replay.empty());
    const std::string door = "House/Hall/Props/LivingRoomDoorHinge/LivingRoomDoor:DynamicObject";
    const std::string useRow = "HUD/Options/ControlsPanel/Rows/Use/UseButton/Label:Text";
    const std::string lightRow = "HUD/Options/ControlsPanel/Rows/Flashlight/FlashlightButton/Label:Text";
    auto r = spine_test::runLevel(
        data, "house", 260, replay,
        {useRow + "@17", "HUD/Options/ControlsPanel/DuplicateControl@20", useRow + "@24", lightRow + "@24",
         "GAMEMANAGER:InputManager@50", "GAMEMANAGER:Inventory@56", "HUD/InGameHUD/InteractSprite:Text@90",
         door + "@260"});
    ASSERT_EQ(r.at.size(), 8u) << r.log;
    EXPECT_EQ(r(useRow, 17)["fields"]["text"], "Press Button");
    EXPECT_TRUE(r("HUD/Options/ControlsPanel/DuplicateControl", 20)["active"].get<bool>()) << "F is the flashlight's";
    EXPECT_EQ(r(useRow, 24)["fields"]["text"], "F");
    EXPECT_EQ(r(lightRow, 24)["fields"]["text"], "None");
    const std::string file = data.readConfig("GameConfig");
    EXPECT_EQ(stored(file, "Use"), "F");
    EXPECT_EQ(stored(file, "Flashlight"), "None");
    // Apply reloaded the level's bindings.
    EXPECT_EQ(r("GAMEMANAGER:InputManager", 50)["fields"]["Inputs"]["Use"], "F");
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 56)["fields"]["items"], Json::array({0})) << "F took the hall key";
    EXPECT_EQ(r("HUD/InGameHUD/InteractSprite:Text", 90)["fields"]["text"], "Unlock");
    EXPECT_EQ(r(door, 260)["fields"]["useType"], "Normal");
    EXPECT_TRUE(r(door, 260)["fields"]["isOpen"].get<bool>());
}

}  // namespace

namespace {

// README's key table is what a first start writes: the controls page's rows and their keys.
TEST(HouseOptions, TheReadmeKeyTableListsTheControlsPagesDefaults) {
    const Json page = Json::parse(spine_test::sourceFile("content/levels/shared/controls.json"));
    std::map<std::string, std::string> rows;
    for (const Json& row : page["object"]["children"]) {
        if (row["name"] != "Rows") continue;
        for (const Json& item : row["components"][1]["fields"]["InputsList"])
            rows[item["Input"].get<std::string>()] = item["DefaultKey"].get<std::string>();
    }
    ASSERT_EQ(rows.size(), 18u);
    std::map<std::string, std::string> readme;
    std::istringstream in(spine_test::sourceFile("README.md"));
    for (std::string line; std::getline(in, line);) {
        // "| Forward | W | Use (doors, levers, pick up) | E |": two action/key pairs a line.
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, '|');) {
            auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
        }
        for (size_t i = 1; i + 1 < cells.size(); i += 2) {
            std::string action = cells[i].substr(0, cells[i].find(' '));
            std::string key = cells[i + 1].substr(0, cells[i + 1].find(' '));
            if (rows.count(action)) readme[action] = key;
        }
    }
    EXPECT_EQ(readme, rows);
}

}  // namespace

namespace {

// The walking keys and the crouch key follow their bindings, not the keys they start with.
TEST(HouseOptions, ReboundWalkingAndCrouchKeysAct) {
    spine_test::TempDataDir data;
    data.writeConfig("GameConfig",
                     "[Input]\nForward \"I\"\nBackward \"K\"\nLeft \"J\"\nRight \"L\"\nJump \"Space\"\nRun \"LeftShift\"\n"
                     "Crouch \"C\"\nLeanLeft \"Q\"\nLeanRight \"Z\"\nZoom \"Mouse1\"\nUse \"E\"\nPickup \"G\"\n"
                     "Fire \"Mouse0\"\nExamine \"X\"\nThrow \"T\"\nInventory \"Tab\"\nFlashlight \"F\"\nReload \"R\"\n");
    auto r = spine_test::runLevel(data, "house", 60,
                                  "5 key down LeftControl\n6 key up LeftControl\n10 key down I\n30 key up I\n"
                                  "40 key down C\n41 key up C\n",
                                  {"Player@9", "Player@10", "Player@35", "Player:PlayerController@35",
                                   "Player:PlayerController@50"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_EQ(r("Player:PlayerController", 35)["fields"]["state"], 0) << "Left Control is not the crouch key now";
    const Json& before = r("Player", 10)["transform"]["worldPosition"];
    const Json& after = r("Player", 35)["transform"]["worldPosition"];
    const double moved = std::hypot(after[0].get<double>() - before[0].get<double>(),
                                    after[2].get<double>() - before[2].get<double>());
    EXPECT_GT(moved, 1.0) << "I walks forward";
    EXPECT_EQ(r("Player:PlayerController", 50)["fields"]["state"], 1) << "C crouches";
}

}  // namespace

namespace {

bool active(const Json& dump) { return dump["active"].get<bool>(); }

// In the menu: the keys reach the controls page through the menu's buttons and rebind
// "Forward", a pad's d-pad and A button rebind "Backward" to its Y button, Escape closes the
// page, and the pointer lowers the volume on the options panel and applies it.
TEST(MenuOptions, TheControlsAndOptionsWorkWithTheKeysAPadAndThePointer) {
    spine_test::TempDataDir data;
    const std::string page = "MenuCanvas/Options/ControlsPanel";
    auto r = spine_test::runLevel(
        data, "menu", 60,
        "3 pointer 640 274\n4 pointer down 0 640 274\n5 pointer up 0 640 274\n"  // consent: decline
        "8 key down DownArrow\n9 key up DownArrow\n10 key down DownArrow\n11 key up DownArrow\n"
        "12 key down DownArrow\n13 key up DownArrow\n14 key down DownArrow\n15 key up DownArrow\n"
        "16 key down Return\n17 key up Return\n"                                // the menu's Controls
        "20 key down DownArrow\n21 key up DownArrow\n22 key down Return\n23 key up Return\n"  // Forward
        "25 key down I\n26 key up I\n"
        "28 key down DownArrow\n29 key up DownArrow\n"                          // the pad's d-pad: Backward
        "30 key down JoystickButton0\n30 key down Space\n31 key up JoystickButton0\n31 key up Space\n"
        "33 key down JoystickButton3\n33 key down Tab\n34 key up JoystickButton3\n34 key up Tab\n"
        "36 key down Escape\n37 key up Escape\n"
        "40 key down UpArrow\n41 key up UpArrow\n42 key down Return\n43 key up Return\n"  // the menu's Options
        "46 pointer down 0 222 580\n47 pointer up 0 222 580\n"                  // Volume "<"
        "50 pointer down 0 340 70\n51 pointer up 0 340 70\n",                   // Apply
        {page + "@18", page + "/Rows/Forward/ForwardButton/Label:Text@24", page + "@38",
         "MenuCanvas/Options/OptionsPanel@45", "engine@55"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_TRUE(active(r(page, 18)));
    EXPECT_EQ(r(page + "/Rows/Forward/ForwardButton/Label:Text", 24)["fields"]["text"], "Press Button");
    EXPECT_FALSE(active(r(page, 38))) << "Escape closed the page";
    EXPECT_TRUE(active(r("MenuCanvas/Options/OptionsPanel", 45)));
    const std::string file = data.readConfig("GameConfig");
    EXPECT_EQ(stored(file, "Forward"), "I") << file;
    EXPECT_EQ(stored(file, "Backward"), "JoystickButton3");
    EXPECT_EQ(stored(file, "Volume"), "0.95");
    EXPECT_EQ(r("engine", 55)["prefs"]["GameConfig"], "GameConfig") << "the menu remembers the file for the levels";
    EXPECT_EQ(r("engine", 55)["prefs"]["UsePlayerPrefs"], "False");
}

}  // namespace

namespace {

// The language row, played through the pause menu with the pointer: stepped on to English
// and applied, the HUD's hint shows in English at once while its field keeps the text as
// designed, and the choice is stored.
TEST(HouseOptions, TheLanguageRowSwitchesTheHudAtApply) {
    spine_test::TempDataDir data;
    const std::string replay = spine_test::sourceFile("tests/src/menu/options/replays/house_language.replay");
    ASSERT_FALSE(replay.empty());
    const std::string hint = "HUD/InGameHUD/HintText:Text";
    const std::string caption = "HUD/Options/OptionsPanel/Sections/General/Language/Choice/Caption:Text";
    auto r = spine_test::runLevel(data, "house", 20, replay,
                                  {hint + "@12", caption + "@12", "engine@12", hint + "@16", "engine@16"},
                                  {"GAMEMANAGER.ShowHint=门卡住了.@2"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_EQ(r(caption, 12)["fields"]["text"], "English") << "the row shows the choice before Apply";
    EXPECT_EQ(r("engine", 12)["language"], "Default");
    EXPECT_FALSE(r(hint, 12).contains("state"));
    EXPECT_EQ(r("engine", 16)["language"], "English");
    EXPECT_EQ(r(hint, 16)["fields"]["text"], "门卡住了.");
    EXPECT_EQ(r(hint, 16)["state"]["shown"], "The door is jammed.");
    EXPECT_EQ(stored(data.readConfig("GameConfig"), "Language"), "English");
}

}  // namespace
