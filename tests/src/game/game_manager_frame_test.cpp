// The game manager's frame work: key names, pause and tab panel with their locks, the
// refresh window, the notification limit, and the operations bound to buttons.
#include "tests/src/support/spine_scene.h"

#include "engine/core/level_event.h"
#include "engine/platform/scene_manager.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>

using dusk::CursorLockMode;
using dusk::KeyCode;

namespace {

// Every test gets a new scene. Nothing is built until begin() runs, so a test that needs other
// settings before the first frame writes the config and builds the scene itself.
struct GameManagerFrame : ::testing::Test {
    spine_test::SpineScene s;
    // The advert request leaves its trace as this log text, Chinese for an interstitial advert, so
    // tests clear the log before the action they want to count.
    size_t adverts() const { return s.log.count("插屏广告"); }

    // The order matters: the config file has to exist before the manager starts, and reallyPause
    // is set after the build, when the manager exists, but before any frame runs.
    void begin(const std::string& config = spine_test::kFullConfig, bool reallyPause = true) {
        s.data.writeConfig("GameConfig", config);
        s.build();
        s.manager->reallyPause = reallyPause;
        s.step(2);  // start, then the lookup loads, then the keys are read
    }
    // Locking the player turns mouse look, lean and the controller off, but marks interaction as
    // in use and frees the cursor. Blur is a separate argument because the tab panel locks the
    // player without blurring the view.
    void expectLocked(bool locked, bool blurred) {
        EXPECT_EQ(s.look->enabled(), !locked);
        EXPECT_EQ(s.lean->enabled(), !locked);
        EXPECT_EQ(s.interact->inUse, locked);
        EXPECT_EQ(s.controller->controllable, !locked);
        EXPECT_EQ(s.mainBlur->enabled(), blurred);
        EXPECT_EQ(s.armsBlur->enabled(), blurred);
        EXPECT_EQ(s.engine.input().cursorVisible(), locked);
        EXPECT_EQ(s.engine.input().cursorLockState(), locked ? CursorLockMode::None : CursorLockMode::Locked);
    }
};

TEST_F(GameManagerFrame, ReadsKeyNamesOnceTheLookupHoldsEntries) {
    begin();
    EXPECT_TRUE(s.manager->isSet || s.lookup->GetRefreshStatus());
    EXPECT_EQ(s.manager->GrabKey, "G");
    EXPECT_EQ(s.manager->ThrowKey, "T");
    EXPECT_EQ(s.manager->RotateKey, "Mouse0");
    EXPECT_EQ(s.manager->InventoryKey, KeyCode::Tab);
    EXPECT_EQ(s.manager->Inventory, "");
}

TEST_F(GameManagerFrame, PhoneSchemeUsesFixedNames) {
    s.data.writeConfig("GameConfig", "[Input]\nFire \"Mouse0\"\n");
    s.build();
    // Set before the first frame, because the key names are chosen during the two steps that
    // follow.
    s.manager->mobileActive = true;
    s.step(2);
    EXPECT_EQ(s.manager->GrabKey, "E");
    EXPECT_EQ(s.manager->ThrowKey, "I");
    EXPECT_EQ(s.manager->RotateKey, "Mouse0");
    EXPECT_EQ(s.manager->Inventory, "tab");
    EXPECT_EQ(s.manager->InventoryKey, KeyCode::None) << "nothing is parsed, so an unbound inventory is fine";
    EXPECT_FALSE(s.errorLogged("Exception"));
}

TEST_F(GameManagerFrame, UnboundInventoryKeyStopsEveryFrameStep) {
    // This config has no inventory binding. The grab key is read before the inventory key, so it
    // keeps its value, while the failed parse ends the update before the pause step.
    begin("[Input]\nUse \"E\"\nPickup \"G\"\n");
    EXPECT_FALSE(s.manager->isSet);
    EXPECT_TRUE(s.errorLogged("Exception in Dravik_GameManager.update"));
    // The count is taken after the first failure and compared at the end, which proves that later
    // frames failing the same way add no further lines.
    size_t told = s.log.texts(dusk::LogLevel::Error).size();
    s.press(KeyCode::Escape);
    EXPECT_FALSE(s.manager->isPaused) << "the pause step never runs";
    EXPECT_FALSE(s.pausePanel->activeSelf());
    EXPECT_EQ(s.manager->GrabKey, "G") << "the names before it were read";
    s.step(3);
    s.press(KeyCode::Escape);
    EXPECT_FALSE(s.manager->isPaused) << "it fails again each frame";
    EXPECT_EQ(s.log.texts(dusk::LogLevel::Error).size(), told) << "and says so only once";
}

TEST_F(GameManagerFrame, PauseLocksThePlayerStopsTimeAndAsksForTheAdvert) {
    begin();
    // Clears what the start logged, so the advert count below belongs to this pause alone.
    s.log.clear();
    s.press(KeyCode::Escape);
    EXPECT_TRUE(s.manager->isPaused);
    EXPECT_TRUE(s.pausePanel->activeSelf());
    EXPECT_FALSE(s.hudPanel->activeSelf());
    expectLocked(true, true);
    EXPECT_EQ(s.engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(s.log.contains("pause"));
    EXPECT_EQ(adverts(), 1u);

    // Frames still run while the time scale is 0, so the manager goes on reading keys and a second
    // Escape can end the pause.
    s.step(2);
    EXPECT_TRUE(s.manager->isPaused) << "holding nothing keeps the pause";
    EXPECT_FALSE(s.manager->isPressed);

    s.press(KeyCode::Escape);
    EXPECT_FALSE(s.manager->isPaused);
    EXPECT_FALSE(s.pausePanel->activeSelf());
    EXPECT_TRUE(s.hudPanel->activeSelf());
    expectLocked(false, false);
    EXPECT_EQ(s.engine.time().timeScale(), 1.0f);
    // Still one: resuming does not ask for another advert.
    EXPECT_EQ(adverts(), 1u);
}

TEST_F(GameManagerFrame, PauseWithoutStoppingTimeStillLocks) {
    // With reallyPause off the panel, locks and blur behave as before, but the time scale stays at
    // 1 and neither the "pause" line nor the advert request appears.
    begin(spine_test::kFullConfig, false);
    s.log.clear();
    s.press(KeyCode::Escape);
    expectLocked(true, true);
    EXPECT_EQ(s.engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(s.log.contains("pause"));
    EXPECT_EQ(adverts(), 0u);
}

TEST_F(GameManagerFrame, TabPanelLocksWithoutBlurAndHidesPrompts) {
    begin();
    // Both prompts are switched on first, otherwise finding them hidden after the Tab press would
    // prove nothing.
    s.interactRow->setActive(true);
    s.grabBar->setActive(true);
    s.press(KeyCode::Tab);
    EXPECT_TRUE(s.tabPanel->activeSelf());
    expectLocked(true, false);
    EXPECT_FALSE(s.interactRow->activeSelf());
    EXPECT_FALSE(s.grabBar->activeSelf());
    EXPECT_FALSE(s.manager->isPaused);
    // A frame without a Tab press clears the pressed mark, so that the next press counts as a new
    // one and closes the panel.
    s.step();
    s.press(KeyCode::Tab);
    EXPECT_FALSE(s.tabPanel->activeSelf());
    expectLocked(false, false);
}

TEST_F(GameManagerFrame, TabKeyIsIgnoredWhilePausedOrOverlapped) {
    begin();
    s.press(KeyCode::Escape);
    s.step();
    s.press(KeyCode::Tab);
    EXPECT_FALSE(s.tabPanel->activeSelf());
    expectLocked(true, true);
    s.press(KeyCode::Escape);
    s.step();

    // While the overlap flag is set Tab is ignored just as it is during a pause; once it is
    // cleared the same key opens the panel again.
    s.manager->UIPreventOverlap(true);
    s.press(KeyCode::Tab);
    EXPECT_FALSE(s.tabPanel->activeSelf());
    s.manager->UIPreventOverlap(false);
    s.step();
    s.press(KeyCode::Tab);
    EXPECT_TRUE(s.tabPanel->activeSelf());
}

// Pausing hides the HUD but does not close the tab panel, and the pause's blur is added to a lock
// that the panel had already applied.
TEST_F(GameManagerFrame, PausingOverTheTabPanelLeavesItOpenUnderneath) {
    begin();
    s.press(KeyCode::Tab);
    s.step();
    s.press(KeyCode::Escape);
    EXPECT_TRUE(s.pausePanel->activeSelf());
    EXPECT_FALSE(s.hudPanel->activeSelf());
    EXPECT_TRUE(s.tabPanel->activeSelf());
    expectLocked(true, true);
}

TEST_F(GameManagerFrame, TabInThePauseFrameIsSkippedAndKeepsTheMark) {
    begin();
    // Both keys go down in one frame. The pause takes effect first, so Tab does not open the
    // panel, yet the Tab press leaves isPressed set for one more frame.
    s.pressTogether(KeyCode::Escape, KeyCode::Tab);
    EXPECT_TRUE(s.manager->isPaused);
    EXPECT_FALSE(s.tabPanel->activeSelf());
    EXPECT_TRUE(s.manager->isPressed) << "only a frame without a tab press clears it";
    // The hidden tab panel's branch runs on the kept mark and unlocks again.
    EXPECT_TRUE(s.look->enabled());
    EXPECT_FALSE(s.engine.input().cursorVisible());
    s.step();
    EXPECT_FALSE(s.manager->isPressed);
}

TEST_F(GameManagerFrame, ResumeButtonUnpauses) {
    begin();
    s.press(KeyCode::Escape);
    // Called by name with no arguments, and it must undo the same things as a second Escape:
    // panels, locks, blur and time scale.
    dusk::invokeCall(*s.gameObject, "", "Unpause", {});
    EXPECT_FALSE(s.manager->isPaused);
    EXPECT_FALSE(s.pausePanel->activeSelf());
    EXPECT_TRUE(s.hudPanel->activeSelf());
    expectLocked(false, false);
    EXPECT_EQ(s.engine.time().timeScale(), 1.0f);
}

TEST_F(GameManagerFrame, LocksSkipPartsThatAreNotThere) {
    s.data.writeConfig("GameConfig", spine_test::kFullConfig);
    // Passing false leaves out the player parts that the locks act on. Pausing must then still
    // work and free the cursor, CheckController must answer false, and switching the mouse look
    // must not raise an exception.
    s.build(false);
    s.step(2);
    s.press(KeyCode::Escape);
    EXPECT_TRUE(s.manager->isPaused);
    EXPECT_TRUE(s.engine.input().cursorVisible());
    EXPECT_FALSE(s.manager->CheckController());
    s.manager->MouseLookState(false);
    EXPECT_FALSE(s.errorLogged("Exception"));
}

TEST_F(GameManagerFrame, LockStatesBlurLevelsAndFlags) {
    begin();
    struct Case {
        int blur;
        bool main, arms;
    };
    // Blur level 1 blurs the main view, 2 the arms and 3 both; 0 and the unknown level 7 blur
    // neither. The second and third flags are false here, so interaction and the controller keep
    // their state while the mouse look is still locked.
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true},
                          Case{7, false, false}}) {
        s.manager->LockStates(true, false, false, false, c.blur);
        EXPECT_EQ(s.mainBlur->enabled(), c.main) << c.blur;
        EXPECT_EQ(s.armsBlur->enabled(), c.arms) << c.blur;
        EXPECT_FALSE(s.interact->inUse) << "interaction untouched";
        EXPECT_TRUE(s.controller->controllable) << "controller untouched";
        EXPECT_FALSE(s.look->enabled());
        // Releases the lock with both blurs, so that the next case does not inherit a blur or a
        // disabled mouse look from this one.
        s.manager->LockStates(false, false, false, false, 3);
    }
    EXPECT_TRUE(s.manager->CheckController());
    // With the third flag set the lock reaches the controller as well, which CheckController
    // reports. MouseLookState then turns the look back on by itself, without a matching unlock.
    s.manager->LockStates(true, false, true, false, 0);
    EXPECT_FALSE(s.manager->CheckController());
    s.manager->MouseLookState(true);
    EXPECT_TRUE(s.look->enabled());
}

// A frame lasts 0.02 seconds, as the hint fade's step from 1 to 0.98 shows. After 1 + 45 frames
// 0.92 seconds have passed and the window is still open; 6 more make 1.04 seconds and it has
// closed.
TEST_F(GameManagerFrame, RefreshWindowReappliesTheVolumeForOneSecond) {
    begin();
    s.manager->Refresh();
    EXPECT_TRUE(s.manager->GetRefreshStatus());
    // The new value is written after Refresh, so the volume can only change if the manager reads
    // the config again in the frames of the window.
    s.manager->Serialize("Game", "Volume", "0.8");
    s.step();
    EXPECT_FLOAT_EQ(s.volume(), 0.8f);
    s.step(45);
    EXPECT_TRUE(s.manager->GetRefreshStatus());
    s.step(6);
    EXPECT_FALSE(s.manager->GetRefreshStatus());
    s.manager->Serialize("Game", "Volume", "0.3");
    s.step();
    EXPECT_FLOAT_EQ(s.volume(), 0.8f) << "outside the window nothing is re-read";
}

TEST_F(GameManagerFrame, RefreshWithABadVolumeStopsThatFrame) {
    begin();
    s.manager->Serialize("Game", "Volume", "loud");
    s.manager->Refresh();
    // The volume is re-read before the pause step, so the text "loud" throws first and this Escape
    // is lost for the frame.
    s.press(KeyCode::Escape);
    EXPECT_FALSE(s.manager->isPaused);
    EXPECT_TRUE(s.errorLogged("Exception in Dravik_GameManager.update"));
}

TEST_F(GameManagerFrame, FifthNotificationDropsTheOldest) {
    begin();
    // Five rows are one over the limit of four, so a single frame has to remove Row0 and leave
    // Row1 at the front.
    for (int i = 0; i < 5; ++i) s.manager->Notifications.push_back(&s.engine.createObject("Row" + std::to_string(i)));
    // Keeps a reference to the row outside the list, so its destruction can still be checked once
    // the list has dropped it.
    dusk::Ref<dusk::GameObject> oldest = s.manager->Notifications.front();
    s.log.clear();
    s.step();
    ASSERT_EQ(s.manager->Notifications.size(), 4u);
    EXPECT_EQ(s.manager->Notifications.front()->name(), "Row1");
    EXPECT_FALSE(oldest.alive());
    EXPECT_EQ(s.log.count("Destroy"), 1u);
    // At exactly four rows nothing more is removed.
    s.step();
    EXPECT_EQ(s.manager->Notifications.size(), 4u);
}

TEST_F(GameManagerFrame, ChangeSceneLoadsTheNamedScene) {
    begin();
    bool built = false;
    auto& scenes = s.engine.system<dusk::SceneManager>();
    // The builder stands in for real scene content. It sets a local flag by reference, which tells
    // a scene that was really built from one whose name was merely recorded.
    scenes.registerBuilder("MainMenu", [&](dusk::Engine&) { built = true; });
    dusk::invokeCall(*s.gameObject, "", "ChangeScene", std::string("MainMenu"));
    s.step();
    EXPECT_TRUE(built);
    EXPECT_EQ(scenes.activeSceneName(), "MainMenu");
}

TEST_F(GameManagerFrame, HintFadesFromItsStartOverOneSecond) {
    begin();
    auto* hint = s.engine.createObject("Hint").addComponent<dusk::Text>();
    s.manager->HintText = hint;
    s.step();
    EXPECT_FLOAT_EQ(hint->alpha(), 0.0f) << "no hint yet";
    // A positive fadeHint shows the text, but the countdown waits for startFadeHint, so five
    // frames leave it at full alpha.
    s.manager->fadeHint = 1.0f;
    s.step(5);
    EXPECT_FLOAT_EQ(hint->alpha(), 1.0f) << "waiting: no fade before the hint's time is up";
    s.manager->startFadeHint = true;
    // The text takes its alpha from fadeHint before the frame's 0.02 is subtracted, so the alpha
    // shown lags one frame behind: 1 is shown while fadeHint is already 0.98.
    s.step();
    EXPECT_FLOAT_EQ(hint->alpha(), 1.0f) << "the alpha shown is the one before this frame's fade";
    EXPECT_NEAR(s.manager->fadeHint, 0.98f, 1e-5);
    s.step();
    EXPECT_NEAR(hint->alpha(), 0.98f, 1e-5);
    // With the two frames before, this makes 62 frames or 1.24 seconds, well past the one-second
    // fade whatever the rounding. Reaching zero also clears the start flag.
    s.step(60);
    EXPECT_LE(s.manager->fadeHint, 0.0f);
    EXPECT_FALSE(s.manager->startFadeHint);
}

TEST_F(GameManagerFrame, HideSpritesByGroup) {
    begin();
    struct Case {
        int group;
        bool row, grab, examine;
    };
    // Each group hides its own bar and leaves the other two alone. Group 5 matches none of them,
    // so nothing is hidden and no error is expected.
    for (const Case& c : {Case{Dravik_GameManager::Interact, false, true, true},
                          Case{Dravik_GameManager::Grab, true, false, true},
                          Case{Dravik_GameManager::Examine, true, true, false}, Case{5, true, true, true}}) {
        // The previous case hid one of these, so they are all shown again before the next call.
        for (auto* o : {s.interactRow, s.grabBar, s.examineBar}) o->setActive(true);
        dusk::invokeCall(*s.gameObject, "", "HideSprites", c.group);
        EXPECT_EQ(s.interactRow->activeSelf(), c.row) << c.group;
        EXPECT_EQ(s.grabBar->activeSelf(), c.grab) << c.group;
        EXPECT_EQ(s.examineBar->activeSelf(), c.examine) << c.group;
    }
}

TEST_F(GameManagerFrame, ConfigPassThroughs) {
    begin();
    EXPECT_TRUE(s.manager->ContainsSection("Game"));
    EXPECT_TRUE(s.manager->ContainsSectionKey("Input", "Use"));
    // The stored volume is a number, not ".", so a true answer shows that the value is not
    // compared as a whole.
    EXPECT_TRUE(s.manager->ContainsKeyValue("Game", "Volume", "."));
    EXPECT_EQ(s.manager->Deserialize("Game", "Sensitivity"), std::optional<std::string>("15"));
    EXPECT_EQ(s.manager->GetKeysSectionCount("Input"), 7);
    EXPECT_TRUE(s.manager->ExistFile("GameConfig"));
    s.manager->RemoveSectionKey("Game", "Sensitivity");
    EXPECT_FALSE(s.manager->ContainsSectionKey("Game", "Sensitivity"));
    // Reads the file again from disk: the removal has to be saved, not just applied to the
    // sections held in memory.
    EXPECT_EQ(s.data.readConfig("GameConfig").find("Sensitivity"), std::string::npos);
}

}  // namespace
