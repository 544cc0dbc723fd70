#pragma once
// A scare waiting in a volume: the first time the player walks in, the monster's clip
// plays, a sting sounds at the player's ear and the player's reaction starts.
#include "src/world/jumpscare_effects.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"

class Jumpscare : public dusk::Component {
    DUSK_COMPONENT(Jumpscare)
public:
    dusk::Ref<JumpscareEffects> effects;
    dusk::Ref<dusk::Animation> AnimationObject;
    dusk::AssetRef<dusk::AudioClip> AnimationSound;
    float SoundVolume = 0.5f;
    std::string SoundCaption;  // a caption line for the sting, placed where the scare is
    float ScareLevelSec = 33.0f;  // seconds of hard breathing
    bool isPlayed = false;

    void start() override;
    void onTriggerEnter(dusk::Collider& other) override;
};
