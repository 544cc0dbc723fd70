// The game manager's start: which config file it sets up, what it hides and shows, the
// cursor and the volume.
#include "tests/src/support/spine_scene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using dusk::KeyCode;

namespace {

using spine_test::SpineScene;

// One row of the table: the stored preferences, the files present, and the result. The error texts
// are compared as a complete list in order, so an extra or missing message fails the case.
struct FileChoice {
    const char* name;
    bool levelUsesPrefs;
    const char* usePrefsPreference;  // null: absent
    const char* remembered;          // null: absent
    std::vector<std::string> files;
    const char* expectedSetup;  // null: nothing set up
    std::vector<std::string> errors;
    friend void PrintTo(const FileChoice& c, std::ostream* os) { *os << c.name; }
};

// Ends the error list in the cases where no config file could be set up.
const char* kNoMove = "Player will not move if GameConfig does not exist in Data folder";

class GameManagerFileChoice : public ::testing::TestWithParam<FileChoice> {};

TEST_P(GameManagerFileChoice, SetsUpTheRightFile) {
    const FileChoice& c = GetParam();
    SpineScene s;
    // Each file holds a valid volume, because the start reads it later and a missing one would add
    // an error to the list being compared.
    for (auto& f : c.files) s.data.writeConfig(f, "[Game]\nVolume \"1\"\n");
    if (c.usePrefsPreference) s.prefs().SetString("UsePlayerPrefs", c.usePrefsPreference);
    if (c.remembered) s.prefs().SetString("GameConfig", c.remembered);
    s.build();
    // The level's flag is set after the build and before the first frame, since the choice of file
    // is made in that frame.
    s.manager->UsePlayerPrefs = c.levelUsesPrefs;
    s.step();
    if (c.expectedSetup) {
        EXPECT_EQ(s.manager->config.config, std::optional<std::string>(c.expectedSetup));
    }
    else EXPECT_EQ(s.manager->config.config, std::nullopt);
    EXPECT_EQ(s.log.texts(dusk::LogLevel::Error), c.errors);
}

// A stored UsePlayerPrefs overrides the level's flag, and " FALSE " shows that spaces and letter
// case do not matter. With remembering on, the remembered file is used if it exists, otherwise
// GameConfig. A name with a path is refused even though it leads to an existing "Custom" file. A
// control character is written as \x09 in the messages, so the log stays on one line. The case
// names become test names, for which GoogleTest accepts letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Start, GameManagerFileChoice,
    ::testing::Values(
        FileChoice{"ConfiguredName", false, nullptr, "Custom", {"GameConfig", "Custom"}, "GameConfig", {}},
        FileChoice{"ConfiguredNameMissing",
                   false,
                   nullptr,
                   nullptr,
                   {},
                   nullptr,
                   {"\"GameConfig\" does not exist, try launching scene from Main Menu or run scene again", kNoMove}},
        FileChoice{"RememberedName", true, nullptr, "Custom", {"GameConfig", "Custom"}, "Custom", {}},
        FileChoice{"RememberedMissingFallsBack", true, nullptr, "Custom", {"GameConfig"}, "GameConfig", {}},
        FileChoice{"NeitherExists",
                   true,
                   nullptr,
                   "Custom",
                   {},
                   nullptr,
                   {"\"Custom\" and \"GameConfig\" does not exist, try launching scene from Main Menu", kNoMove}},
        FileChoice{"PreferenceTurnsRememberingOn", false, "true", "Custom", {"GameConfig", "Custom"}, "Custom", {}},
        FileChoice{"PreferenceTurnsRememberingOff", true, " FALSE ", "Custom", {"GameConfig", "Custom"}, "GameConfig", {}},
        FileChoice{"RememberedNameLeavingTheFolder",
                   true,
                   nullptr,
                   "../Data/Custom",
                   {"GameConfig", "Custom"},
                   "GameConfig",
                   {"The remembered config name \"../Data/Custom\" is not a plain file name in the Data folder and is "
                    "ignored"}},
        FileChoice{"RememberedNameWithControlCharacter",
                   true,
                   nullptr,
                   "Cus\ttom",
                   {},
                   nullptr,
                   {"The remembered config name \"Cus\\x09tom\" is not a plain file name in the Data folder and is "
                    "ignored",
                    "\"Cus\\x09tom\" and \"GameConfig\" does not exist, try launching scene from Main Menu", kNoMove}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameManagerStart, BadUsePlayerPrefsTextStopsTheStart) {
    SpineScene s;
    s.data.writeConfig("GameConfig", spine_test::kFullConfig);
    // The text "1" is not accepted as a boolean, so parsing it throws before a config file has
    // been chosen, and the config stays unset although GameConfig exists.
    s.prefs().SetString("UsePlayerPrefs", "1");
    s.build();
    s.step();
    EXPECT_TRUE(s.errorLogged("Exception in Dravik_GameManager.start"));
    EXPECT_EQ(s.manager->config.config, std::nullopt);
}

TEST(GameManagerStart, PreparesTheHudTheCursorAndTheVolume) {
    for (bool showCursor : {false, true}) {
        SpineScene s;
        s.data.writeConfig("GameConfig", spine_test::kFullConfig);
        s.build();
        s.manager->m_ShowCursor = showCursor;
        // Both panels are put in the opposite of the state expected after the start, which proves
        // that the start itself sets them.
        s.pausePanel->setActive(true);
        s.hudPanel->setActive(false);
        s.step();
        EXPECT_FALSE(s.tabPanel->activeSelf());
        EXPECT_FALSE(s.pausePanel->activeSelf());
        EXPECT_TRUE(s.hudPanel->activeSelf());
        EXPECT_FALSE(s.interactRow->activeSelf());
        EXPECT_FALSE(s.grabBar->activeSelf());
        EXPECT_FALSE(s.examineBar->activeSelf());
        EXPECT_FALSE(s.manager->isPaused);
        EXPECT_TRUE(s.look->enabled());
        EXPECT_TRUE(s.controller->controllable);
        EXPECT_EQ(s.engine.input().cursorVisible(), showCursor);
        EXPECT_EQ(s.engine.input().cursorLockState(),
                  showCursor ? dusk::CursorLockMode::None : dusk::CursorLockMode::Locked);
        EXPECT_FLOAT_EQ(s.volume(), 0.5f);
        // The cache holds the 7 keys of the Input section followed by the 2 of the Game section.
        // Valid indexes therefore run from 0 to 8, and 9 must throw.
        EXPECT_EQ(s.manager->inputKeyCache.size(), 9u);
        EXPECT_EQ(s.manager->GetKey(0), "Forward");
        EXPECT_EQ(s.manager->GetKey(8), "Sensitivity");
        EXPECT_EQ(s.manager->GetKeysCount(), 9);
        EXPECT_THROW(s.manager->GetKey(9), std::out_of_range);
    }
}

TEST(GameManagerStart, VolumeErrorsStopTheLastStep) {
    // The first text has no volume at all and the second has one that is no number. Both have to
    // fail in the same way and leave the volume at 1, as it is before the start.
    for (const char* game : {"[Game]\nSensitivity \"15\"\n", "[Game]\nVolume \"loud\"\n"}) {
        SpineScene s;
        s.data.writeConfig("GameConfig", std::string("[Input]\nUse \"E\"\n\n") + game);
        s.build();
        s.step();
        EXPECT_TRUE(s.errorLogged("Exception in Dravik_GameManager.start")) << game;
        EXPECT_FLOAT_EQ(s.volume(), 1.0f);
        // The key cache and the panels are dealt with before the volume is read, so they are in
        // place even though the start ended in an exception.
        EXPECT_EQ(s.manager->inputKeyCache.front(), "Use") << "the steps before it ran";
        EXPECT_TRUE(s.hudPanel->activeSelf());
    }
}

// With an empty lookup the manager does not try to read key names, so the update is not stopped as
// it is by a config without an inventory key, and Escape still pauses.
TEST(GameManagerStart, WithoutAConfigTheGameStillRuns) {
    SpineScene s;
    s.build();
    s.step(3);
    EXPECT_TRUE(s.manager->inputKeyCache.empty());
    EXPECT_EQ(s.lookup->InputsCount(), 0);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    s.press(KeyCode::Escape);
    EXPECT_TRUE(s.manager->isPaused);
}

TEST(GameManagerStart, DebugSetupLinesReachTheLog) {
    SpineScene s;
    s.data.writeConfig("GameConfig", spine_test::kFullConfig);
    s.build();
    // Has to be on before the first frame, because the line is written while the start sets up the
    // file.
    s.manager->showDebug = true;
    s.step();
    EXPECT_TRUE(s.log.contains("<color=green>Config File Setup:</color> " +
                               Kelvane::Configuration::ConfigManager::GetFileAndPath("GameConfig")));
}

}  // namespace
