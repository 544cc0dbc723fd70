#pragma once
// A volume that plays an object's default clip (and a sound at it) the first time the
// player walks in: a chair rocking, a painting falling.
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"

#include <string>

class TriggerAnimation : public dusk::Component {
    DUSK_COMPONENT(TriggerAnimation)
public:
    dusk::Ref<dusk::GameObject> AnimationObject;  // carries the clip player
    dusk::AssetRef<dusk::AudioClip> AnimationSound;
    float Volume = 0.5f;
    std::string SoundCaption;  // a caption line for the sound; empty: none
    bool isPlayed = false;

    void onTriggerEnter(dusk::Collider& other) override;
};
