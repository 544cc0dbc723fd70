// The script registry and the saved-values relay, and the game manager's locks reaching the
// real player parts: look, lean, controller, interaction flag and the two blurs.
#include "src/game/dravik_game_manager.h"
#include "src/game/save_helper.h"
#include "src/game/script_manager.h"
#include "src/input/input_manager.h"
#include "src/player/mouse_look.h"
#include "src/player/player_controller.h"
#include "src/player/player_functions.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "tests/src/support/temp_data_dir.h"

#include <gtest/gtest.h>

namespace {

// Builds a small level with a game manager and a player made of the real components, then checks
// that locking, pausing and unpausing reach those parts and that the configured sensitivity
// reaches the look at its start. PlayerRig wires the objects by hand inside one construction
// block, and the tests step its engine so that start code runs before they judge the result. The
// SaveHelper tests build their own engines and use Battery as the component whose number travels
// out to the relay as text and back again.
class InteractManager : public dusk::Component {
    DUSK_COMPONENT(InteractManager)
public:
    bool inUse = false;
};
// Registering the flag under its name lets code that knows this only as a component reach it
// through reflection.
void InteractManager::reflect(dusk::Reflector<InteractManager>& r) { r.field("inUse", &InteractManager::inUse); }

// An implementer of the saved-values protocol with one number, like the light sources.
class Battery : public dusk::Component {
    DUSK_COMPONENT(Battery)
public:
    float percent = 37.5f;
    int sent = 0;
    // Counts the call even when the object has no SaveHelper, so a test can tell a message that
    // never arrived from one that had nowhere to put its values. The number goes out as text: 37.5
    // becomes "37.500000".
    void SendValues() {
        ++sent;
        if (auto* relay = getComponent<SaveHelper>()) relay->SetValues(std::vector<std::string>{std::to_string(percent)});
    }
    // An empty list makes at(0) throw, and text that is no number makes stof throw. Both happen
    // before the assignment, so percent keeps its old value on failure.
    void SetSavedValues(std::vector<std::string> values) { percent = std::stof(values.at(0)); }
};
// Messages find these two methods by name, so the strings must match the names that are sent, such
// as "SendValues".
void Battery::reflect(dusk::Reflector<Battery>& r) {
    r.method("SendValues", &Battery::SendValues);
    r.method("SetSavedValues", &Battery::SetSavedValues);
}

// The data directory and the log capture are declared before the engine, so they are built first
// and outlive it when the rig is destroyed.
struct PlayerRig {
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    Dravik_GameManager* manager = nullptr;
    InputManager* lookup = nullptr;
    PlayerController* controller = nullptr;
    MouseLook* look = nullptr;
    PlayerFunctions* lean = nullptr;
    InteractManager* interact = nullptr;
    ScriptManager* scripts = nullptr;
    dusk::BlurEffect *mainBlur = nullptr, *armsBlur = nullptr;

    // Sensitivity is passed as text so that a test can also write a value that is no number. The
    // two floats are the look's own values before the configuration is applied.
    explicit PlayerRig(const std::string& sensitivity = "15", float lookX = 15, float lookY = 15) {
        data.writeConfig("GameConfig", "[Input]\nInventory \"Tab\"\n\n[Game]\nVolume \"1\"\nSensitivity \"" +
                                           sensitivity + "\"\n");
        // Everything is created inside one construction block because the links point both ways:
        // the controller needs the registry, which is only added to an object made later.
        engine.beginConstruction();
        auto& gm = engine.createObject("GAMEMANAGER");
        manager = gm.addComponent<Dravik_GameManager>();
        lookup = gm.addComponent<InputManager>();
        manager->inputManager = lookup;
        auto& player = engine.createObject("Player");
        player.addComponent<dusk::CharacterController>();
        controller = player.addComponent<PlayerController>();
        auto& holder = engine.createObject("CameraHolder", &player);
        auto& lookObject = engine.createObject("Look", &holder);
        auto& camera = engine.createObject("MainCamera", &lookObject);
        camera.setTag("MainCamera");
        camera.addComponent<dusk::Camera>();
        // Both blurs sit on the same camera object, so only the two pointers tell them apart. They
        // begin switched off, which makes any blur seen later the work of a lock.
        mainBlur = camera.addComponent<dusk::BlurEffect>();
        armsBlur = camera.addComponent<dusk::BlurEffect>();
        mainBlur->setEnabled(false);
        armsBlur->setEnabled(false);
        look = lookObject.addComponent<MouseLook>();
        look->sensitivityX = lookX;
        look->sensitivityY = lookY;
        lean = lookObject.addComponent<PlayerFunctions>();
        interact = lookObject.addComponent<InteractManager>();
        scripts = lookObject.addComponent<ScriptManager>();
        scripts->MainCameraBlur = mainBlur;
        scripts->ArmsCameraBlur = armsBlur;
        scripts->GameManager = manager;
        scripts->inputManager = lookup;
        // The rig never sets the controller's own inputManager; this link is the way by which the
        // controller gets it.
        controller->scriptManager = scripts;
        manager->Player = &player;
        engine.endConstruction();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
};

// The partner links are checked before any frame has run, so they must be in place once
// construction ends. The flag for item scripts is checked after one step, because it belongs to
// the start.
TEST(ScriptManager, TakesItsPartnersAtCreationAndAllowsItemScriptsWhenItStarts) {
    PlayerRig rig;
    EXPECT_EQ(rig.scripts->interact.get(), rig.interact);
    EXPECT_EQ(rig.scripts->pFunctions.get(), rig.lean);
    EXPECT_EQ(rig.scripts->inventory.get(), nullptr) << "no inventory in this level";
    EXPECT_EQ(rig.controller->inputManager.get(), rig.lookup) << "the controller takes the lookup from the registry";
    rig.step();
    EXPECT_TRUE(rig.scripts->SetScriptEnabledGlobal);
}

TEST(PlayerLocks, LockStatesSwitchesTheRealPlayerPartsAndUnpauseFreesThem) {
    PlayerRig rig;
    rig.step();
    // These two preconditions make the later false results meaningful: both parts were on before
    // the lock.
    ASSERT_TRUE(rig.look->enabled());
    ASSERT_TRUE(rig.controller->controllable);
    rig.manager->LockStates(true, true, true, true, 3);
    EXPECT_FALSE(rig.look->enabled());
    EXPECT_TRUE(rig.interact->inUse);
    EXPECT_FALSE(rig.controller->controllable);
    EXPECT_TRUE(rig.mainBlur->enabled());
    EXPECT_TRUE(rig.armsBlur->enabled());
    EXPECT_FALSE(rig.manager->CheckController());
    rig.manager->Unpause();
    EXPECT_TRUE(rig.look->enabled());
    EXPECT_TRUE(rig.lean->enabled());
    EXPECT_FALSE(rig.interact->inUse);
    EXPECT_TRUE(rig.controller->controllable);
    EXPECT_FALSE(rig.mainBlur->enabled());
    EXPECT_TRUE(rig.manager->CheckController());
}

// The level works as two independent switches: 1 is the main camera's blur, 2 the arms' blur, 3
// both and 0 neither.
struct BlurCase {
    int level;
    bool main, arms;
};
class BlurLevels : public ::testing::TestWithParam<BlurCase> {};

TEST_P(BlurLevels, TheLevelChoosesWhichCameraBlurTheLockSwitches) {
    const BlurCase c = GetParam();
    PlayerRig rig;
    rig.step();
    rig.manager->LockStates(true, true, true, true, c.level);
    EXPECT_EQ(rig.mainBlur->enabled(), c.main);
    EXPECT_EQ(rig.armsBlur->enabled(), c.arms);
    // The look is switched off at every level, even at 0 where no blur comes on.
    EXPECT_FALSE(rig.look->enabled());
}

INSTANTIATE_TEST_SUITE_P(Locks, BlurLevels,
                         ::testing::Values(BlurCase{0, false, false}, BlurCase{1, true, false}, BlurCase{2, false, true},
                                           BlurCase{3, true, true}));

TEST(PlayerLocks, PausingWithEscapeLocksThePlayerAndSwitchesTheLeanOff) {
    PlayerRig rig;
    auto keys = std::make_shared<dusk::ScriptedInput>();
    rig.engine.input().addSource(keys);
    auto& pause = rig.engine.createObject("PauseMenu");
    // The panel starts inactive and is linked before the first step, so the manager has it from
    // its first frame.
    pause.setActive(false);
    rig.manager->PauseGamePanel = &pause;
    rig.step();
    // The tap is set for the frame after the current count, which is the one the next step runs.
    // The step before it lets everything start without a key pressed.
    keys->tap(rig.engine.time().frameCount() + 1, dusk::KeyCode::Escape);
    rig.step();
    EXPECT_TRUE(rig.manager->isPaused);
    EXPECT_FALSE(rig.look->enabled());
    EXPECT_FALSE(rig.lean->enabled());
    EXPECT_FALSE(rig.controller->controllable);
    EXPECT_TRUE(rig.interact->inUse);
}

struct SensitivityCase {
    std::string configured;
    float x, y;              // the instance's own
    float expectX, expectY;  // after the start
};
class Sensitivity : public ::testing::TestWithParam<SensitivityCase> {};

// An axis whose own value is 0 stays 0, and a configured 0 changes nothing. With "9" over 15 and 0
// the result is 9 and 0; with "0" over 15 and 12 both values stay as they were.
TEST_P(Sensitivity, TheConfiguredValueReplacesOnlyAxesThatAreOn) {
    const SensitivityCase c = GetParam();
    PlayerRig rig(c.configured, c.x, c.y);
    rig.step();
    EXPECT_FLOAT_EQ(rig.look->sensitivityX, c.expectX);
    EXPECT_FLOAT_EQ(rig.look->sensitivityY, c.expectY);
}

INSTANTIATE_TEST_SUITE_P(Look, Sensitivity,
                         ::testing::Values(SensitivityCase{"7.5", 15, 15, 7.5f, 7.5f},
                                           SensitivityCase{"0", 15, 12, 15, 12},
                                           SensitivityCase{"9", 15, 0, 9, 0}));

// The parameterised cases are registered as Look/Sensitivity, so this plain test does not share a
// suite with the fixture class of the same name. The unreadable text must leave the look's own 15
// in place.
TEST(Sensitivity, ANumberThatDoesNotParseStopsTheLookStartWithAnError) {
    PlayerRig rig("fast");
    rig.step();
    EXPECT_FLOAT_EQ(rig.look->sensitivityX, 15.0f);
    bool logged = false;
    for (auto& e : rig.log.entries())
        logged = logged || (e.level == dusk::LogLevel::Error && e.text.find("MouseLook.start") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST(SaveHelper, RelaysSendValuesAndSetSavedValuesToTheComponentsOnItsObject) {
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    auto& torch = engine.createObject("Flashlight");
    auto* relay = torch.addComponent<SaveHelper>();
    auto* battery = torch.addComponent<Battery>();
    EXPECT_EQ(relay->ValuesCount(), 0);
    // The relay asks its object for values, Battery answers by calling SetValues on the relay, and
    // the count has risen to one by the time this call returns.
    relay->CallScriptGetValues();
    EXPECT_EQ(battery->sent, 1);
    ASSERT_EQ(relay->ValuesCount(), 1);
    // Clearing the number first proves that the 37.5 seen at the end came back from the stored
    // text.
    battery->percent = 0;
    relay->LoadSavedValues(relay->HandlerGetValues());
    EXPECT_FLOAT_EQ(battery->percent, 37.5f);
}

TEST(SaveHelper, KeepsTheVeryListItIsGivenAndObjectsWithoutItIgnoreTheMessage) {
    dusk::LogCapture log;
    dusk::Engine engine;
    auto& a = engine.createObject("A");
    auto* relay = a.addComponent<SaveHelper>();
    auto list = std::make_shared<SaveHelper::ValueList>(SaveHelper::ValueList{"1"});
    relay->SetValues(list);
    // The list is changed after it was handed over, and the relay counts two values, so it holds
    // the same list and no copy. Whoever keeps a pointer to the list can still alter it.
    list->push_back("2");
    EXPECT_EQ(relay->ValuesCount(), 2);
    auto& b = engine.createObject("B");
    auto* lone = b.addComponent<Battery>();
    // This object has no SaveHelper, so Battery receives the message and counts it but stores
    // nothing anywhere.
    b.sendMessage("SendValues");
    EXPECT_EQ(lone->sent, 1);
    EXPECT_EQ(relay->ValuesCount(), 2) << "another object's relay is untouched";
    EXPECT_TRUE(log.texts(dusk::LogLevel::Error).empty());
}

TEST(SaveHelper, AShortListStopsTheLoadingHandlerWithAnError) {
    dusk::LogCapture log;
    dusk::Engine engine;
    auto& a = engine.createObject("A");
    auto* relay = a.addComponent<SaveHelper>();
    auto* battery = a.addComponent<Battery>();
    battery->percent = 10;
    // The exception from Battery passes through the relay to the caller, so code that loads a list
    // must be ready for it.
    EXPECT_ANY_THROW(relay->LoadSavedValues({}));
    EXPECT_FLOAT_EQ(battery->percent, 10.0f);
}

}  // namespace
