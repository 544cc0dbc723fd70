// The controls page: the first start's default bindings, showing a stored file, rebinding
// with the same key, a free key and a key another action holds (the duplicate dialog's two
// answers), which key wins a frame, the file choice, the rows as the action list, and the
// two example readers of "Use".
#include "tests/src/input/controls_scene.h"

#include "src/config/config_action_manager.h"
#include "src/input/example_input.h"
#include "tests/src/support/spine_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using controls_test::ControlsScene;
using dusk::KeyCode;
using dusk::LogLevel;

// Compared as a whole in the tests that expect no write, so the line order and the blank lines
// count too.
const char* kStored = "[Input]\nForward \"W\"\nUse \"E\"\nFlashlight \"F\"\nFire \"Mouse0\"\n";

TEST(ControlsPage, FirstStartWritesEveryDefaultInputFirstAndRemembersTheFile) {
    ControlsScene s;
    // Lean has no default key: it gets no line in the file and an empty string in keysForDump(),
    // while the rows around it are written in their order.
    s.build({{"Forward", "W"}, {"Use", "E"}, {"Lean", "None"}, {"Fire", "Mouse0"}});
    EXPECT_EQ(s.file(), "[Input]\nForward \"W\"\nUse \"E\"\nFire \"Mouse0\"\n");
    EXPECT_EQ(s.label("Use"), "E");
    EXPECT_EQ(s.label("Lean"), "Set DefaultKey!") << "a row without a default stays unbound";
    EXPECT_TRUE(s.logged(LogLevel::Error, "GameConfig does not exist in the Data folder (Recreating Config File)"));
    // Tells whether a file was found at the start, so it stays false although the defaults have
    // been written by now.
    EXPECT_FALSE(s.controller->isExist);
    auto& prefs = s.engine.system<dusk::PreferenceStore>();
    EXPECT_EQ(prefs.GetString("GameConfig"), "GameConfig");
    EXPECT_EQ(prefs.GetString("UsePlayerPrefs"), "False");
    EXPECT_EQ(s.controller->keysForDump(), (std::vector<std::string>{"W", "E", "", "Mouse0"}));
}

TEST(ControlsPage, AStoredFileIsShownAndAMissingActionGetsItsDefault) {
    ControlsScene s;
    s.data.writeConfig("GameConfig", "[Input]\nForward \"UpArrow\"\nFire \"Mouse1\"\n\n[Game]\nVolume \"1\"\n");
    s.build();
    EXPECT_TRUE(s.controller->isExist);
    EXPECT_EQ(s.label("Forward"), "UpArrow");
    EXPECT_EQ(s.label("Use"), "E");
    EXPECT_EQ(s.label("Flashlight"), "F");
    EXPECT_EQ(s.label("Fire"), "Mouse1");
    // Stored keys keep their place and value. The missing Use and Flashlight are added in row
    // order at the end of the Input section, not at the end of the file, so the Game section stays
    // whole.
    EXPECT_EQ(s.file(), "[Input]\nForward \"UpArrow\"\nFire \"Mouse1\"\nUse \"E\"\nFlashlight \"F\"\n\n[Game]\nVolume \"1\"\n");
}

TEST(ControlsPage, AFreeKeyIsBoundAtOnce) {
    ControlsScene s;
    s.data.writeConfig("GameConfig", kStored);
    s.build();
    s.click("Use");
    EXPECT_EQ(s.label("Use"), "Press Button");
    EXPECT_TRUE(s.controller->rebind);
    EXPECT_FALSE(s.button("Use").interactable);
    s.press(KeyCode::U);
    EXPECT_EQ(s.label("Use"), "U");
    EXPECT_FALSE(s.controller->rebind);
    EXPECT_TRUE(s.button("Use").interactable);
    // The blank first line is part of the expected layout after this single store; the overwriting
    // test, where two actions change, expects none.
    EXPECT_EQ(s.file(), "\n[Input]\nForward \"W\"\nUse \"U\"\nFlashlight \"F\"\nFire \"Mouse0\"\n");
    EXPECT_EQ(s.controller->keysForDump(), (std::vector<std::string>{"W", "U", "F", "Mouse0"}));
}

TEST(ControlsPage, TheSameKeyAgainRestoresTheLabelAndWritesNothing) {
    ControlsScene s;
    s.data.writeConfig("GameConfig", kStored);
    s.build();
    s.click("Use");
    s.press(KeyCode::E);
    EXPECT_EQ(s.label("Use"), "E");
    EXPECT_FALSE(s.controller->rebind);
    // E is in use, but by the very action being rebound, so it does not count as a duplicate.
    EXPECT_TRUE(s.dialog->asked.empty());
    EXPECT_EQ(s.file(), kStored);
}

TEST(ControlsPage, AKeyAnotherActionHoldsAsksAndOverwritingMovesIt) {
    ControlsScene s;
    s.data.writeConfig("GameConfig", kStored);
    s.build();
    s.click("Use");
    // F belongs to Flashlight, so the key is held back and the dialog is asked instead of binding
    // at once.
    s.press(KeyCode::F);
    EXPECT_EQ(s.dialog->asked, (std::vector<std::string>{"F"}));
    EXPECT_EQ(s.label("Use"), "Press Button") << "the label waits for the answer";
    EXPECT_FALSE(s.controller->rebind) << "no more keys are taken while the dialog is up";
    EXPECT_EQ(s.file(), kStored);
    s.press(KeyCode::G);
    EXPECT_EQ(s.dialog->asked.size(), 1u);
    // The test answers in place of the dialog. F is taken from Flashlight and given to Use, so no
    // two actions share a key afterwards.
    s.controller->Rewrite("F");
    EXPECT_EQ(s.label("Flashlight"), "None");
    EXPECT_EQ(s.label("Use"), "F");
    EXPECT_TRUE(s.logged(LogLevel::Info, "Rewrite"));
    EXPECT_EQ(s.file(), "[Input]\nForward \"W\"\nUse \"F\"\nFlashlight \"None\"\nFire \"Mouse0\"\n");
    // An action that lost its key holds the word None, unlike a row that never had a default,
    // which gives an empty string.
    EXPECT_EQ(s.controller->keysForDump(), (std::vector<std::string>{"W", "F", "None", "Mouse0"}));
}

TEST(ControlsPage, KeepingTheOldBindingStoresNothing) {
    ControlsScene s;
    s.data.writeConfig("GameConfig", kStored);
    s.build();
    s.click("Use");
    s.press(KeyCode::W);
    // Ends the question and puts the old key back on the label; the late Rewrite further down
    // relies on nothing being pending any more.
    s.controller->BackRewrite();
    EXPECT_EQ(s.label("Use"), "E");
    EXPECT_EQ(s.label("Forward"), "W");
    EXPECT_EQ(s.file(), kStored);
    s.controller->Rewrite("W");
    EXPECT_EQ(s.file(), kStored) << "an answer with no question pending changes nothing";
    s.click("Use");
    EXPECT_TRUE(s.controller->rebind) << "the page takes the next rebinding";
}

TEST(ControlsPage, WhichKeyWinsAFrame) {
    struct Case {
        std::initializer_list<KeyCode> down;
        const char* bound;
    };
    // Two keys: the lower key code. A gamepad button comes with its keyboard stand-in (the
    // window sends both), and the button is what the player pressed.
    const Case cases[] = {{{KeyCode::Z, KeyCode::K}, "K"},
                          {{KeyCode::Mouse1, KeyCode::Q}, "Q"},
                          {{KeyCode::JoystickButton2, KeyCode::E}, "JoystickButton2"},
                          {{KeyCode::JoystickButton5, KeyCode::R}, "JoystickButton5"}};
    // Each case gets its own scene, so a key bound in one case cannot count as a duplicate in the
    // next.
    for (const Case& c : cases) {
        ControlsScene s;
        s.data.writeConfig("GameConfig", kStored);
        s.build();
        s.click("Forward");
        s.pressTogether(c.down);
        EXPECT_EQ(s.label("Forward"), c.bound);
    }
}

TEST(ControlsPage, TheKeyThatPressedTheButtonIsNotTheAnswer) {
    ControlsScene s;
    s.data.writeConfig("GameConfig", kStored);
    s.build();
    // A keyboard or gamepad press of the button comes in the frame its key went down.
    s.keys->keyDown(s.engine.time().frameCount() + 1, KeyCode::Return);
    s.step();
    s.button("Use").press();
    // Lets the controller look again at the same frame, in which Return has just gone down. The
    // rebinding began in this frame, so Return must not be taken and the label keeps waiting for
    // K.
    s.controller->update();
    EXPECT_EQ(s.label("Use"), "Press Button");
    s.press(KeyCode::K);
    EXPECT_EQ(s.label("Use"), "K");
}

TEST(ControlsPage, TheFileChoice) {
    // One start of the page: the remembered file name and which files exist, then the file chosen,
    // whether it was found and the message expected in the log.
    struct Case {
        const char* remembered;
        bool rememberedExists, defaultExists;
        const char* setUp;
        bool isExist;
        LogLevel level;
        const char* message;
    };
    // A remembered file that exists is used. If only GameConfig exists, it is used with a warning;
    // if neither does, GameConfig is still the name set up, but isExist is false and an error is
    // logged.
    const Case cases[] = {
        {"Mine", true, false, "Mine", true, LogLevel::Info, nullptr},
        {"Mine", false, true, "GameConfig", true, LogLevel::Warning,
         "Mine does not exist in the Data folder (Using default GameConfig)"},
        {"Mine", false, false, "GameConfig", false, LogLevel::Error, "GameConfig does not exist in the Data folder"},
        {"../../etc/x", true, true, "GameConfig", true, LogLevel::Warning,
         "../../etc/x does not exist in the Data folder (Using default GameConfig)"},
    };
    for (const Case& c : cases) {
        ControlsScene s;
        auto& prefs = s.engine.system<dusk::PreferenceStore>();
        // Both preferences have to be stored before build(), whose first frame makes the choice.
        prefs.SetString("GameConfig", c.remembered);
        prefs.SetString("UsePlayerPrefs", "True");
        // The name with a path in it is marked as existing too, yet the start has to treat it as
        // absent and fall back to GameConfig.
        if (c.rememberedExists) s.data.writeConfig(c.remembered, kStored);
        if (c.defaultExists) s.data.writeConfig("GameConfig", kStored);
        s.build(controls_test::kRows, true, false);
        EXPECT_EQ(s.controller->config.config, c.setUp) << c.remembered;
        EXPECT_EQ(s.controller->isExist, c.isExist) << c.remembered;
        // A null message means that the case has no log line to look for.
        if (c.message) {
            EXPECT_TRUE(s.logged(c.level, c.message)) << c.message;
        }
    }
}

TEST(ControlsPage, WithoutTheRowsHelperNothingStarts) {
    ControlsScene s;
    // Built by hand because build() always adds the rows helper.
    s.engine.beginConstruction();
    auto* controller = s.engine.createObject("MENUMANAGER").addComponent<InputController>();
    s.engine.endConstruction();
    s.step();
    EXPECT_TRUE(s.logged(LogLevel::Error, "InputController script needs ControlsHelper to work!"));
    // With no config name set, the start stopped before the file choice; the "<missing>" below is
    // what the data folder helper returns for a file that is not there.
    EXPECT_FALSE(controller->config.config.has_value());
    EXPECT_EQ(s.file(), "<missing>");
}

TEST(ControlsRows, TheRowsBecomeTheActionListWithTheirDefaultKeys) {
    ControlsScene s;
    // With listRows off the helper's list starts empty, so its three items have to come from the
    // row objects themselves.
    s.build({{"Use", "E"}, {"Fire", "Mouse0"}, {"Odd", "mouse0"}}, false);
    ASSERT_EQ(s.helper->InputsList.size(), 3u);
    EXPECT_EQ(s.helper->InputsList[0].Input, "Use");
    EXPECT_EQ(s.helper->InputsList[1].DefaultKey, KeyCode::Mouse0);
    EXPECT_EQ(s.helper->InputsList[1].InputButton.get(), s.row("Fire").child(1));
    EXPECT_EQ(s.helper->InputsList[2].DefaultKey, KeyCode::None) << "a key name in the wrong case is no key";
    EXPECT_EQ(s.helper->InputsCache.size(), 3u);
    bool logged = false;
    // Looks for the action's name in quotes rather than the full message, so that the error points
    // to the row at fault.
    for (auto& e : s.log.entries()) logged |= e.level == LogLevel::Error && e.text.find("'Odd'") != std::string::npos;
    EXPECT_TRUE(logged);
    const size_t before = s.helper->InputsList.size();
    // The rows are still there, so collecting them a second time would turn 3 items into 6 if a
    // filled list were not left alone.
    s.helper->CollectRows();
    EXPECT_EQ(s.helper->InputsList.size(), before) << "a full list is left as it is";
}

TEST(UseReaders, EachLogsOncePerPressOfTheBoundKey) {
    spine_test::SpineScene s;
    s.data.writeConfig("GameConfig", "[Input]\nUse \"U\"\n");
    s.build(false);
    s.engine.beginConstruction();
    auto& menu = s.engine.createObject("MENUMANAGER");
    auto* front = menu.addComponent<ConfigActionManager>();
    auto* viaFront = menu.addComponent<ExampleInput>();
    viaFront->config = front;
    auto* viaLookup = menu.addComponent<ExampleInputManager>();
    viaLookup->inputManager = s.lookup;
    s.engine.endConstruction();
    s.step(2);
    EXPECT_EQ(viaFront->UseKey, KeyCode::U);
    EXPECT_EQ(viaLookup->UseKey, KeyCode::U);
    s.log.clear();
    // The key stays down for three frames and must count once. E is not bound in this file and
    // counts for nothing, and the tap of U is the second press: 2 presses times 2 readers gives 4
    // lines.
    s.keys->keyDown(s.engine.time().frameCount() + 1, KeyCode::U);
    s.step(3);
    s.keys->keyUp(s.engine.time().frameCount() + 1, KeyCode::U);
    s.press(KeyCode::E);
    s.press(KeyCode::U);
    int presses = 0;
    for (const std::string& line : s.log.texts()) presses += line == "Use Key Pressed!";
    EXPECT_EQ(presses, 4) << "two presses, each seen by both readers";
}

}  // namespace
