/*
 * Builds a small level in code and drives it in fixed frames with scripted keys. Constructing the
 * scene sets up the data folder, log capture, engine and key source; the level's object pointers
 * stay null until build() has run, and the player's stay null if it is told to leave the player
 * out. After that, press() and step() advance the same engine the pointers lead into, and a test
 * reads the outcome from the components, the preferences, the volume or the captured log.
 */
#pragma once
// A small level for the game manager and the key lookup: "GAMEMANAGER" with both, the HUD
// panels, and a player whose parts are stand-ins carrying the names and fields the locks
// switch (the real player components live elsewhere).
#include "src/game/dravik_game_manager.h"
#include "src/input/input_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "tests/src/support/temp_data_dir.h"

#include <memory>
#include <string>

namespace spine_test {
namespace {

class MouseLook : public dusk::Component {
    DUSK_COMPONENT(MouseLook)
};
void MouseLook::reflect(dusk::Reflector<MouseLook>&) {}

class PlayerFunctions : public dusk::Component {
    DUSK_COMPONENT(PlayerFunctions)
};
void PlayerFunctions::reflect(dusk::Reflector<PlayerFunctions>&) {}

class InteractManager : public dusk::Component {
    DUSK_COMPONENT(InteractManager)
public:
    bool inUse = false;
};
// The string is the name the field is registered under, so renaming the C++ member does not change
// what a lookup by name has to ask for.
void InteractManager::reflect(dusk::Reflector<InteractManager>& r) { r.field("inUse", &InteractManager::inUse); }

class PlayerController : public dusk::Component {
    DUSK_COMPONENT(PlayerController)
public:
    bool controllable = true;
};
void PlayerController::reflect(dusk::Reflector<PlayerController>& r) {
    r.field("controllable", &PlayerController::controllable);
}

class BlurEffect : public dusk::Component {
    DUSK_COMPONENT(BlurEffect)
};
void BlurEffect::reflect(dusk::Reflector<BlurEffect>&) {}

// Sits in the unnamed namespace inside spine_test, which makes it a different type from a global
// class of the same name.
class ScriptManager : public dusk::Component {
    DUSK_COMPONENT(ScriptManager)
public:
    dusk::Ref<BlurEffect> MainCameraBlur, ArmsCameraBlur;
    dusk::Ref<PlayerFunctions> pFunctions;
};
void ScriptManager::reflect(dusk::Reflector<ScriptManager>& r) {
    r.field("MainCameraBlur", &ScriptManager::MainCameraBlur);
    r.field("ArmsCameraBlur", &ScriptManager::ArmsCameraBlur);
    r.field("pFunctions", &ScriptManager::pFunctions);
}

// Member order matters: data comes first, so the folder exists and the data path is set before the
// engine is constructed, and the folder is removed after the engine is destroyed. The log stands
// before the engine for the same reason.
struct SpineScene {
    TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    // The scene keeps its own handle on the source, because press() and pressTogether() go on
    // adding keys after it has been handed to the engine.
    std::shared_ptr<dusk::ScriptedInput> keys = std::make_shared<dusk::ScriptedInput>();

    dusk::GameObject* gameObject = nullptr;
    Dravik_GameManager* manager = nullptr;
    InputManager* lookup = nullptr;
    dusk::GameObject *pausePanel = nullptr, *hudPanel = nullptr, *tabPanel = nullptr;
    dusk::GameObject *interactRow = nullptr, *grabBar = nullptr, *examineBar = nullptr;
    MouseLook* look = nullptr;
    PlayerFunctions* lean = nullptr;
    InteractManager* interact = nullptr;
    PlayerController* controller = nullptr;
    BlurEffect *mainBlur = nullptr, *armsBlur = nullptr;

    SpineScene() { engine.input().addSource(keys); }

    // Builds the level; `withPlayer` false leaves the player out entirely.
    void build(bool withPlayer = true) {
        // Creation and wiring all happen before endConstruction(), so the manager's panels, key
        // lookup and player are assigned by the time construction ends.
        engine.beginConstruction();
        gameObject = &engine.createObject("GAMEMANAGER");
        manager = gameObject->addComponent<Dravik_GameManager>();
        lookup = gameObject->addComponent<InputManager>();
        auto& canvas = engine.createObject("HUD");
        pausePanel = &engine.createObject("PauseMenu", &canvas);
        hudPanel = &engine.createObject("InGameHUD", &canvas);
        tabPanel = &engine.createObject("TabPanel", &canvas);
        interactRow = &engine.createObject("InteractRow", hudPanel);
        grabBar = &engine.createObject("GrabBar", hudPanel);
        examineBar = &engine.createObject("ExamineBar", hudPanel);
        manager->PauseGamePanel = pausePanel;
        manager->MainGamePanel = hudPanel;
        manager->TabButtonPanel = tabPanel;
        // HudScene::furnish() calls build() and then points this at a furnished prompt, so the
        // plain row is what the manager refers to only in the bare scene.
        manager->InteractSprite = interactRow;
        manager->DownGrabUI = grabBar;
        manager->DownExamineUI = examineBar;
        manager->inputManager = lookup;
        // Without a player, manager->Player is not assigned here and look, lean, interact,
        // controller and both blurs stay null; a test of that case must not follow them.
        if (withPlayer) {
            auto& player = engine.createObject("Player");
            auto& body = engine.createObject("Body", &player);
            auto& lookObject = engine.createObject("Look", &body);
            auto& camera = engine.createObject("MainCamera", &lookObject);
            camera.setTag("MainCamera");
            controller = player.addComponent<PlayerController>();
            look = lookObject.addComponent<MouseLook>();
            lean = lookObject.addComponent<PlayerFunctions>();
            interact = lookObject.addComponent<InteractManager>();
            auto* scripts = lookObject.addComponent<ScriptManager>();
            mainBlur = camera.addComponent<BlurEffect>();
            // Both blurs sit on the one camera object, so a lookup by type cannot tell them apart.
            // The ScriptManager fields and the scene's two pointers can.
            armsBlur = camera.addComponent<BlurEffect>();
            // Both start disabled, so a test that finds one enabled knows it was switched on after
            // the build.
            mainBlur->setEnabled(false);
            armsBlur->setEnabled(false);
            scripts->MainCameraBlur = mainBlur;
            scripts->ArmsCameraBlur = armsBlur;
            scripts->pFunctions = lean;
            manager->Player = &player;
        }
        engine.endConstruction();
    }

    dusk::PreferenceStore& prefs() { return engine.system<dusk::PreferenceStore>(); }
    float volume() { return engine.system<dusk::AudioSystem>().volume(); }

    void step(int frames = 1) {
        // A fixed 0.02 s a frame makes waits countable: 50 frames are one second.
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
    // The key goes down in the next frame and up in the one after; runs that frame.
    void press(dusk::KeyCode k) {
        keys->tap(engine.time().frameCount() + 1, k);
        step();
    }
    // Both taps are booked for the same frame number before the single step. Two calls of press()
    // would put the keys in successive frames instead.
    void pressTogether(dusk::KeyCode a, dusk::KeyCode b) {
        keys->tap(engine.time().frameCount() + 1, a);
        keys->tap(engine.time().frameCount() + 1, b);
        step();
    }
    // Matches the start of the text, not any part of it: "No key" finds "No key for Use" but not
    // "Error: No key". Lower levels are passed over, and an empty start matches the first error
    // there is.
    bool errorLogged(const std::string& start) const {
        for (auto& e : log.entries())
            if (e.level == dusk::LogLevel::Error && e.text.rfind(start, 0) == 0) return true;
        return false;
    }
};

// The full default config: every action once, in the "Input" section first.
[[maybe_unused]] const char* kFullConfig =
    "[Input]\n"
    "Forward \"W\"\nBackward \"S\"\nUse \"E\"\nPickup \"G\"\nThrow \"T\"\nFire \"Mouse0\"\nInventory \"Tab\"\n"
    "\n[Game]\nVolume \"0.5\"\nSensitivity \"15\"\n";

}  // namespace
}  // namespace spine_test
