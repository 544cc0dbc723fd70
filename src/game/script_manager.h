#pragma once
// The player's registry, on the look object: how the player-side components find the item
// switcher, the key lookup, the game manager, the two camera blurs, the interaction, the
// inventory and the lean component without each one searching the scene.
#include "engine/core/core.h"
#include "engine/render/image_effect.h"

class Dravik_GameManager;
class InputManager;

class ScriptManager : public dusk::Component {
    DUSK_COMPONENT(ScriptManager)
public:
    // ---- set in the level
    // The held-item switcher; any component, so the registry does not depend on its module.
    dusk::Ref<dusk::Component> itemSwitcher;
    dusk::Ref<InputManager> inputManager;
    dusk::Ref<Dravik_GameManager> GameManager;
    dusk::Ref<dusk::BlurEffect> MainCameraBlur, ArmsCameraBlur;

    // ---- taken at creation
    dusk::Ref<dusk::Component> interact;   // "InteractManager" on this object
    dusk::Ref<dusk::Component> inventory;  // the game manager's "inventoryScript"
    dusk::Ref<dusk::Component> pFunctions; // "PlayerFunctions" on this object

    // Cleared while the player holds or examines something; item scripts act only while set.
    bool SetScriptEnabledGlobal = false;

    void awake() override;
    void start() override { SetScriptEnabledGlobal = true; }
};
