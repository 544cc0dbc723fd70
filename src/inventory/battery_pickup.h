#pragma once
// A battery lying about: collected only while the flashlight may take another one.
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"

class BatteryPickup : public dusk::Component {
    DUSK_COMPONENT(BatteryPickup)
public:
    // The flashlight of the player's first held item (found by type name when it starts).
    dusk::Ref<dusk::Component> BatteryComponent;
    dusk::AssetRef<dusk::AudioClip> pickupSound;

    void start() override;
    void UseObject();
};
