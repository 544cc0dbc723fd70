#pragma once
// A wall switch: toggles a group of lights (and the wall lamps on them) while the house
// has power. Without power it only tells the player why nothing happens; the lights keep
// their state either way, since power gates the switch and not the bulbs.
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/platform/language.h"
#include "engine/render/light.h"

#include <string>
#include <vector>

class Electricity;

class LightSwitch : public dusk::Component {
    DUSK_COMPONENT(LightSwitch)
public:
    dusk::Ref<Electricity> electricity;  // none: always powered
    std::string ElectricityOffHint = dusk::playerText("It seems that the electricity is turned off, go outside and turn it on.");
    std::vector<dusk::Ref<dusk::Light>> switchLight;
    dusk::Ref<dusk::GameObject> SwitchAnim;
    std::string AnimSwitchOn, AnimSwitchOff;
    dusk::AssetRef<dusk::AudioClip> SwitchOn, SwitchOff;
    bool isOn = false;
    bool canSwitchOn = false;

    void start() override;
    void update() override;
    void UseObject();

private:
    void refreshPower();
};
