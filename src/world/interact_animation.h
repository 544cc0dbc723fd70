#pragma once
// A prop that moves once when a level event says so (a cupboard creaking open by itself),
// at the speed the level gives, with its sound.
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"

#include <string>

class InteractAnimation : public dusk::Component {
    DUSK_COMPONENT(InteractAnimation)
public:
    dusk::Ref<dusk::GameObject> AnimationObject;  // carries the clip player
    std::string Animation;                        // the clip's name
    float animationSpeed = 1.0f;
    dusk::AssetRef<dusk::AudioClip> AnimationAudio;
    bool isInteracted = false;

    void Interact();
};
