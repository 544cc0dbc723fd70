#pragma once
// A healing object in the world: using it heals the player and uses it up, unless the
// player is already at full health.
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

class HealthManager;

class Heal : public dusk::Component {
    DUSK_COMPONENT(Heal)
public:
    float HealAmout = 0.0f;
    dusk::AssetRef<dusk::AudioClip> HealSound;
    dusk::Ref<HealthManager> hm;

    void start() override;
    void UseObject();
};
