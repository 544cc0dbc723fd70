#pragma once
// The flashlight, held item 0 of the switcher: its beam drains the battery while it shines,
// battery items in the inventory refill it, and the HUD's battery indicator shows the
// charge once the flashlight has been picked up. Its key also brings it out when another
// item is in hand.
#include "src/inventory/battery_sprites_class.h"

#include "src/config/parse_primitives.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/render/light.h"

#include <string>
#include <vector>

class Dravik_GameManager;
class InputManager;
class Inventory;
class ItemSwitcher;
class ScriptManager;

class FlashlightScript : public dusk::Component {
    DUSK_COMPONENT(FlashlightScript)
public:
    // ---- set in the level
    dusk::Ref<ScriptManager> scriptManager;
    BatterySpritesClass BatterySprites;
    int BatteryInvID = 0;
    int FlashlightInvID = 0;
    dusk::AssetRef<dusk::AudioClip> ReloadBatteriesSound;
    bool useAnimation = false;
    dusk::Ref<dusk::GameObject> FlashlightGO;
    std::string DrawAnimation, HideAnimation, IdleAnimation;
    dusk::Ref<dusk::Light> Flashlight;
    dusk::AssetRef<dusk::AudioClip> ClickSound;
    float batteryLifeInSec = 300.0f;
    float batteryPercentage = 100.0f;
    dusk::KeyCode FlashlightKey = dusk::KeyCode::None;

    // ---- kept by the component
    bool PickedFlashlight = false;
    int Batteries = 0;
    int MaxBatteries = 0;
    bool canPickup = false;
    bool canReload = false;
    bool hide = false, eventOn = false, on = false, playAnim = false, isPlayed = true;

    // ---- found when it starts (a level may set them instead)
    dusk::Ref<InputManager> inputManager;
    dusk::Ref<Dravik_GameManager> gameManager;
    dusk::Ref<ItemSwitcher> switcher;
    dusk::Ref<dusk::GameObject> BatterySpriteUI;

    Kelvane::Parser::ParsePrimitives parser;

    void start() override;
    void update() override;

    // ---- messages of the item switcher
    void Select();
    void Deselect();
    void LoaderSetItemEnabled();
    // The light-up moment of the draw clip.
    void Event_FlashlightOn();
    // A battery combined onto the flashlight; true when it did refill (the inventory spends
    // the battery only then).
    bool ReloadBattery();
    // ---- saved values: one entry, the charge
    void SendValues();
    void SetSavedValues(const std::vector<std::string>& values);

private:
    Inventory* inventory() const;
    bool animationPlaying() const;
    void playAnimation(const std::string& clip);
    void click();
    void readKeys();
    void countBatteries();
    void handleKey();
    void animate();
    void shine();
    void limitBatteries();
    void showCharge();
};
