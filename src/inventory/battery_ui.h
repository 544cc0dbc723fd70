#pragma once
// A spare-battery counter beside the flashlight: its own reload key refills the flashlight
// from the count, and batteries may be added to it up to its limit.
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/platform/language.h"

#include <string>

class Dravik_GameManager;
class FlashlightScript;

class BatteryUI : public dusk::Component {
    DUSK_COMPONENT(BatteryUI)
public:
    dusk::AssetRef<dusk::AudioClip> ReloadBatteriesSound;
    dusk::KeyCode BatteryReloadKey = dusk::KeyCode::B;
    int MinBatteries = 0;
    int MaxBatteries = 5;
    std::string MaxBatteryText = dusk::playerText("You have Max Batteries");
    std::string PickupText = dusk::playerText("Battery +1");
    int Batteries = 0;
    bool canPickup = false;

    dusk::Ref<FlashlightScript> flashlight;
    dusk::Ref<Dravik_GameManager> gameManager;

    void start() override;
    void update() override;
    void AddBattery(int quantity);

private:
    void limitCount();
};
