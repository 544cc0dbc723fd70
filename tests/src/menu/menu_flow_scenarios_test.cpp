// The whole flow through the headless runner, read back through dumps and the log: the
// first launch from the menu into the house, the unlocks of a later launch, and the
// house's exit into the yard, the ending and back to a menu with the level button open.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <filesystem>

using spine_test::HeadlessRun;
using spine_test::Json;
using spine_test::TempDataDir;

namespace {

bool active(const Json& dump) { return dump["active"].get<bool>(); }

TEST(MenuFlow, FirstLaunchGoesFromNewGameThroughTheLoadIntoTheHousesIntroAndPlay) {
    TempDataDir data;
    const std::string percent = "MenuCanvas/LoadUI/Percent:Text";
    HeadlessRun r = spine_test::runLevel(
        data, "menu", 1560, "",
        {"MenuCanvas/ConsentPanel@2", "MenuCanvas/RatePanel@2", percent + "@6", percent + "@8", percent + "@10",
         "MenuCanvas/LoadUI/SceneName:Text@6", "MenuCanvas/MenuUI@6", "engine@20", "Player@20", "LEVELINTRO/Timeline@20",
         "LEVELINTRO:SceneManger@1500", "Player@1500", "LEVELINTRO:SceneManger@1560", "Player@1560", "HUD@1560",
         "Monsters/Monster0@1560", "LEVELINTRO/Timeline@1560"},
        {"MenuCanvas/MenuUI/NewGameButton:Button.Press@5"});
    ASSERT_EQ(r.at.size(), 17u) << r.log;
    EXPECT_TRUE(active(r("MenuCanvas/ConsentPanel", 2))) << "consent is asked first";
    EXPECT_FALSE(active(r("MenuCanvas/RatePanel", 2)));
    EXPECT_NE(r.log.find("Set New Game\nLoad Phase 1\nLoad Phase 2"), std::string::npos) << r.log;
    EXPECT_FALSE(active(r("MenuCanvas/MenuUI", 6)));
    EXPECT_EQ(r("MenuCanvas/LoadUI/SceneName:Text", 6)["fields"]["text"], "house");
    EXPECT_EQ(r(percent, 6)["fields"]["text"], "0");
    EXPECT_EQ(r(percent, 8)["fields"]["text"], "30");
    EXPECT_EQ(r(percent, 10)["fields"]["text"], "60");
    const Json& engine = r("engine", 20);
    EXPECT_EQ(engine["scene"]["name"], "house");
    EXPECT_EQ(engine["prefs"]["LoadGame"], 0);
    EXPECT_EQ(engine["prefs"]["chacater"], 0);
    // The opening: the player waits while the intro camera's timeline runs.
    EXPECT_FALSE(active(r("Player", 20)));
    EXPECT_TRUE(active(r("LEVELINTRO/Timeline", 20)));
    EXPECT_FALSE(r("LEVELINTRO:SceneManger", 1500)["fields"]["start"].get<bool>());
    EXPECT_FALSE(active(r("Player", 1500)));
    EXPECT_TRUE(r("LEVELINTRO:SceneManger", 1560)["fields"]["start"].get<bool>());
    EXPECT_TRUE(active(r("Player", 1560)));
    EXPECT_TRUE(active(r("HUD", 1560)));
    EXPECT_TRUE(active(r("Monsters/Monster0", 1560)));
    EXPECT_FALSE(active(r("LEVELINTRO/Timeline", 1560)));
    // The house reached from the menu has the colliders the build baked it with: no bake.
    if (std::filesystem::is_directory(dusk::shippedSurfaceFolder())) {
        EXPECT_FALSE(std::filesystem::exists(data.root() / "cache"));
    }
}

// The pointer answers the consent panel, a pad's stick and A button open the level list,
// Escape closes it, and the arrow keys with Return start a new game.
TEST(MenuFlow, TheMenuWorksWithThePointerThePadAndTheKeys) {
    TempDataDir data;
    HeadlessRun r = spine_test::runLevel(
        data, "menu", 70,
        "3 pointer 640 274\n4 pointer down 0 640 274\n5 pointer up 0 640 274\n"
        "10 axis Vertical -1\n12 axis Vertical 0\n13 axis Vertical -1\n14 axis Vertical 0\n"
        "16 key down Space\n17 key up Space\n"
        "30 key down Escape\n31 key up Escape\n"
        "40 key down UpArrow\n41 key up UpArrow\n42 key down Return\n43 key up Return\n",
        {"MenuCanvas/ConsentPanel/DeclineButton:MenuEvents@3", "MenuCanvas/ConsentPanel@8", "engine@8",
         "MenuCanvas/MenuUI:MenuNavigation@15", "MenuCanvas/MenuUI/ContinueButton:MenuEvents@15",
         "MenuCanvas/LevelsPanel@20", "MenuCanvas/LevelsPanel@35", "MenuCanvas/MenuUI:MenuNavigation@41", "engine@65"});
    ASSERT_EQ(r.at.size(), 9u) << r.log;
    EXPECT_TRUE(r("MenuCanvas/ConsentPanel/DeclineButton:MenuEvents", 3)["fields"]["hover"].get<bool>())
        << "the pointer over a button lights it";
    EXPECT_FALSE(active(r("MenuCanvas/ConsentPanel", 8)));
    EXPECT_EQ(r("engine", 8)["prefs"]["Gdpr"], 0);
    EXPECT_EQ(r("MenuCanvas/MenuUI:MenuNavigation", 15)["fields"]["focus"], 1);
    EXPECT_TRUE(r("MenuCanvas/MenuUI/ContinueButton:MenuEvents", 15)["fields"]["hover"].get<bool>());
    EXPECT_TRUE(active(r("MenuCanvas/LevelsPanel", 20)));
    EXPECT_FALSE(active(r("MenuCanvas/LevelsPanel", 35)));
    EXPECT_EQ(r("MenuCanvas/MenuUI:MenuNavigation", 41)["fields"]["focus"], 0);
    EXPECT_EQ(r("engine", 65)["scene"]["name"], "house");
    EXPECT_EQ(r("engine", 65)["prefs"]["LoadGame"], 0);
}

TEST(MenuFlow, ALaunchTwoHoursLaterShowsTheSecondMonsterUnlocked) {
    TempDataDir data;
    const std::string first = "2027-01-15T08:00:00Z";
    const std::string m1 = "MenuCanvas/MenuUI/Monsters/Monster1";
    HeadlessRun a = spine_test::runLevel(data, "menu", 30, "", {m1 + ":Button@4", m1 + "/Countdown:Text@4", m1 + "/Shade@28"},
                                         {}, first);
    ASSERT_EQ(a.at.size(), 3u) << a.log;
    EXPECT_FALSE(a(m1 + ":Button", 4)["fields"]["interactable"].get<bool>());
    EXPECT_EQ(a(m1 + "/Countdown:Text", 4)["fields"]["text"], "00:10:00");
    EXPECT_TRUE(active(a(m1 + "/Shade", 28))) << "a locked card is drawn dimmed";
    const std::string m3 = "MenuCanvas/MenuUI/Monsters/Monster3";
    HeadlessRun b = spine_test::runLevel(
        data, "menu", 60, "",
        {m1 + ":Button@4", m1 + "/Countdown:Text@4", m3 + ":Button@4", m3 + "/Countdown:Text@4", "MENUMANAGER:Manager@50",
         "MenuCanvas/MenuUI/Monsters/Monster1/Selected@50", "engine@50", m1 + "/Shade@50", m3 + "/Shade@50"},
        {"MenuCanvas/MenuUI/Monsters/Monster1:Button.Press@40"}, "2027-01-15T10:00:00Z");
    ASSERT_EQ(b.at.size(), 9u) << b.log;
    EXPECT_FALSE(active(b(m1 + "/Shade", 50))) << "an open card is drawn bright";
    EXPECT_TRUE(active(b(m3 + "/Shade", 50)));
    EXPECT_TRUE(b(m1 + ":Button", 4)["fields"]["interactable"].get<bool>());
    EXPECT_FALSE(b(m1 + "/Countdown:Text", 4)["fields"]["enabled"].get<bool>());
    EXPECT_FALSE(b(m3 + ":Button", 4)["fields"]["interactable"].get<bool>());
    EXPECT_EQ(b(m3 + "/Countdown:Text", 4)["fields"]["text"], "22:00:00");
    // The unlocked monster can be chosen now.
    EXPECT_EQ(b("MENUMANAGER:Manager", 50)["fields"]["characterselected"], 1);
    EXPECT_TRUE(active(b("MenuCanvas/MenuUI/Monsters/Monster1/Selected", 50)));
    EXPECT_EQ(b("engine", 50)["prefs"]["chacater"], 1);
    EXPECT_NE(b.log.find("Analytics: Rodav"), std::string::npos);
}

TEST(MenuFlow, TheHousesExitRaisesTheLevelLoadsTheYardAndOpensTheLevelButton) {
    TempDataDir data;
    const std::vector<std::string> levels = {"MenuCanvas/LevelsPanel/YardButton:Button@3", "MenuCanvas/LevelsPanel/YardHint@3",
                                             "MenuCanvas/LevelsPanel/YardButton/Shade@3"};
    const std::vector<std::string> openLevels = {"MenuCanvas/MenuUI/ContinueButton:Button.Press@1"};
    HeadlessRun menu = spine_test::runLevel(data, "menu", 4, "", levels, openLevels);
    ASSERT_EQ(menu.at.size(), 3u) << menu.log;
    EXPECT_FALSE(menu("MenuCanvas/LevelsPanel/YardButton:Button", 3)["fields"]["interactable"].get<bool>());
    EXPECT_TRUE(active(menu("MenuCanvas/LevelsPanel/YardHint", 3))) << "the locked yard says how to open it";
    EXPECT_TRUE(active(menu("MenuCanvas/LevelsPanel/YardButton/Shade", 3))) << "and is drawn dimmed, as a locked card is";

    HeadlessRun house = spine_test::runLevel(data, "house", 40, "", {"LEVELLOADER/LoadingScreen@7", "engine@30", "Player@30"},
                                             {"House/Exit:Enter.Pass@5"});
    ASSERT_EQ(house.at.size(), 3u) << house.log;
    EXPECT_NE(house.log.find("Analytics: LevelWinhouse"), std::string::npos);
    EXPECT_NE(house.log.find("enter"), std::string::npos);
    EXPECT_TRUE(active(house("LEVELLOADER/LoadingScreen", 7)));
    EXPECT_EQ(house("engine", 30)["scene"]["name"], "yard");
    EXPECT_EQ(house("engine", 30)["prefs"]["level"], 1);
    EXPECT_FALSE(active(house("Player", 30))) << "the yard opens with its own intro";

    menu = spine_test::runLevel(data, "menu", 4, "", levels, openLevels);
    ASSERT_EQ(menu.at.size(), 3u) << menu.log;
    EXPECT_TRUE(menu("MenuCanvas/LevelsPanel/YardButton:Button", 3)["fields"]["interactable"].get<bool>());
    EXPECT_FALSE(active(menu("MenuCanvas/LevelsPanel/YardHint", 3))) << "and says it no more once it is open";
    EXPECT_FALSE(active(menu("MenuCanvas/LevelsPanel/YardButton/Shade", 3))) << "nor looks locked";

    // The yard's gate is the last exit: the ending, and from it the menu.
    HeadlessRun yard = spine_test::runLevel(
        data, "yard", 100, "", {"engine@30", "EndCanvas/MenuButton@30", "EndCanvas/MenuButton@80", "engine@98"},
        {"Yard/Exit:Enter.Pass@5", "EndCanvas/MenuButton:Button.Press@85"});
    ASSERT_EQ(yard.at.size(), 4u) << yard.log;
    EXPECT_EQ(yard("engine", 30)["scene"]["name"], "ending");
    EXPECT_EQ(yard("engine", 30)["prefs"]["level"], 2);
    // The way back shows once the game has run a second and a half.
    EXPECT_FALSE(active(yard("EndCanvas/MenuButton", 30)));
    EXPECT_TRUE(active(yard("EndCanvas/MenuButton", 80)));
    EXPECT_EQ(yard("engine", 98)["scene"]["name"], "menu");
    // The end card has nothing to walk on and nobody walking: no surface, and no word about one.
    EXPECT_EQ(yard.log.find("[error]"), std::string::npos) << yard.log;
    EXPECT_EQ(yard.log.find("[warning]"), std::string::npos) << yard.log;
}

// Opened on their own (the level list, a designer's --level) the end card and the menu are
// just as quiet. The menu is opened a second time: the first launch rightly reports the
// config file it had to make.
TEST(MenuFlow, TheEndingAndTheMenuLoadWithoutWarnings) {
    TempDataDir data;
    spine_test::runLevel(data, "menu", 2, "", {});
    for (const char* level : {"ending", "menu"}) {
        HeadlessRun r = spine_test::runLevel(data, level, 20, "", {"engine@19"});
        ASSERT_EQ(r.at.size(), 1u) << r.log;
        EXPECT_EQ(r("engine", 19)["scene"]["name"], level);
        EXPECT_EQ(r.log.find("[error]"), std::string::npos) << level << ":\n" << r.log;
        EXPECT_EQ(r.log.find("[warning]"), std::string::npos) << level << ":\n" << r.log;
    }
}

// The end card's way back answers Escape only once its button shows: an early press (a
// player still leaving the yard's pause key) leaves the thanks and the credits up, a press
// beside the shown button goes back to the menu as the button would.
TEST(MenuFlow, EscapeLeavesTheEndingOnlyOnceItsButtonShows) {
    TempDataDir data;
    HeadlessRun r = spine_test::runLevel(data, "ending", 130,
                                         "10 key down Escape\n11 key up Escape\n100 key down Escape\n101 key up Escape\n",
                                         {"engine@60", "EndCanvas/MenuButton@95", "engine@125"});
    ASSERT_EQ(r.at.size(), 3u) << r.log;
    EXPECT_EQ(r("engine", 60)["scene"]["name"], "ending") << "an early Escape took the credits away";
    EXPECT_TRUE(active(r("EndCanvas/MenuButton", 95)));
    EXPECT_EQ(r("engine", 125)["scene"]["name"], "menu");
}

// A player's first load of the house and of the yard finds the walkable surface the build
// baked: nothing is baked then, so nothing is kept in the data folder either. (Builds that
// bake no surfaces, the sanitizer ones, bake on load as before.)
TEST(MenuFlow, TheFirstLoadOfEachLevelFindsItsSurfaceBakedWithTheGame) {
    if (!std::filesystem::is_directory(dusk::shippedSurfaceFolder())) GTEST_SKIP() << "this build bakes no surfaces";
    for (const char* level : {"house", "yard"}) {
        TempDataDir data;
        HeadlessRun r = spine_test::runLevel(data, level, 2, "", {"engine@1"});
        ASSERT_EQ(r.at.size(), 1u) << r.log;
        EXPECT_EQ(r("engine", 1)["scene"]["name"], level);
        EXPECT_FALSE(std::filesystem::exists(data.root() / "cache")) << level << " was baked on its first load: the build's surfaces are older than the level"
                                                                   " (build the whole tree, not only the tests)";
    }
}

// Paused in the house, a keyboard or pad player moves through the pause menu's buttons with
// the arrows (the first press shows where the focus is, and the pointer's hover gives way to
// it), and Return on "Main menu" goes back to the menu; Return on "Resume" plays on.
TEST(MenuFlow, ThePauseMenuAnswersTheArrowsAndReturn) {
    TempDataDir data;
    HeadlessRun resume = spine_test::runLevel(data, "house", 40,
                                              "5 key down Escape\n6 key up Escape\n8 pointer 640 360\n"
                                              "10 key down DownArrow\n11 key up DownArrow\n15 key down Return\n16 key up Return\n",
                                              {"engine@8", "HUD/PauseMenu/OptionsButton:MenuEvents@9",
                                               "HUD/PauseMenu/ResumeButton:MenuEvents@12", "HUD/PauseMenu/OptionsButton:MenuEvents@12",
                                               "engine@30"});
    ASSERT_EQ(resume.at.size(), 5u) << resume.log;
    EXPECT_EQ(resume("engine", 8)["time"]["timeScale"], 0) << "Escape pauses";
    EXPECT_TRUE(resume("HUD/PauseMenu/OptionsButton:MenuEvents", 9)["fields"]["hover"].get<bool>()) << "the pointer lights it";
    EXPECT_TRUE(resume("HUD/PauseMenu/ResumeButton:MenuEvents", 12)["fields"]["hover"].get<bool>()) << "the focus shows";
    EXPECT_FALSE(resume("HUD/PauseMenu/OptionsButton:MenuEvents", 12)["fields"]["hover"].get<bool>())
        << "the key's focus takes over from the pointer: one button looks chosen";
    EXPECT_EQ(resume("engine", 30)["time"]["timeScale"], 1) << "Return on Resume plays on";

    HeadlessRun leave = spine_test::runLevel(data, "house", 60,
                                             "5 key down Escape\n6 key up Escape\n10 key down DownArrow\n11 key up DownArrow\n"
                                             "13 key down UpArrow\n14 key up UpArrow\n20 key down Return\n21 key up Return\n",
                                             {"HUD/PauseMenu:MenuNavigation@18", "engine@50"});
    ASSERT_EQ(leave.at.size(), 2u) << leave.log;
    EXPECT_EQ(leave("HUD/PauseMenu:MenuNavigation", 18)["fields"]["focus"], 2) << "up from the first wraps to the last";
    EXPECT_EQ(leave("engine", 50)["scene"]["name"], "menu");
    EXPECT_EQ(leave("engine", 50)["time"]["timeScale"], 1) << "the menu is not left paused";
}

// The whole game as a first-time player plays it, in one run: the consent panel, New game,
// the house's intro skipped, the house walked through (its scenario replay, started 16
// frames later than when the house opens by itself), the yard's intro skipped and the yard
// crossed past its monster, the ending, and back to a menu whose level list has the yard open.
TEST(MenuFlow, TheWholeGameFromTheMenuToTheEndingAndBack) {
    std::string replay =
        "3 pointer down 0 640 340\n4 pointer up 0 640 340\n8 pointer down 0 230 503\n9 pointer up 0 230 503\n"
        "17 key down Space\n18 key up Space\n";
    std::istringstream house(spine_test::sourceFile("tests/src/ai/replays/house_walkthrough.replay"));
    for (std::string line; std::getline(house, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        replay += std::to_string(std::stol(line.substr(0, space)) + 16) + line.substr(space) + "\n";
    }
    replay +=
        "1786 key down Space\n1787 key up Space\n1790 key down W\n1815 key down D\n1822 key up D\n1960 key up W\n"
        "2000 key down Return\n2001 key up Return\n";
    TempDataDir data;
    HeadlessRun r = spine_test::runLevel(data, "menu", 2050, replay,
                                         {"engine@100", "Monsters/Monster0:NPCHealth@1000", "engine@1760", "engine@1800",
                                          "Player@1800", "engine@1990", "engine@2045",
                                          "MenuCanvas/LevelsPanel/YardButton:Button@2045"});
    ASSERT_EQ(r.at.size(), 8u) << r.log;
    EXPECT_EQ(r("engine", 100)["scene"]["name"], "house");
    EXPECT_LE(r("Monsters/Monster0:NPCHealth", 1000)["fields"]["Health"].get<int>(), 0) << "the revolver ended it";
    EXPECT_EQ(r("engine", 1760)["scene"]["name"], "house");
    EXPECT_EQ(r("engine", 1800)["scene"]["name"], "yard");
    EXPECT_TRUE(active(r("Player", 1800))) << "the yard's intro was skipped";
    EXPECT_EQ(r("engine", 1990)["scene"]["name"], "ending");
    EXPECT_EQ(r("engine", 1990)["prefs"]["level"], 2);
    EXPECT_EQ(r("engine", 2045)["scene"]["name"], "menu");
    EXPECT_TRUE(r("MenuCanvas/LevelsPanel/YardButton:Button", 2045)["fields"]["interactable"].get<bool>());
    EXPECT_EQ(r.log.find("Health <=0"), std::string::npos) << "the player never died on the way";
}

}  // namespace
