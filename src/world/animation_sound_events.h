#pragma once
// Sounds for a clip's moments: the clip's event passes its name, and every entry of that
// name plays its sound here, either every time or only the first time.
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_group.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"

#include <string>
#include <vector>

class AnimationSoundEvents : public dusk::Component {
    DUSK_COMPONENT(AnimationSoundEvents)
public:
    enum class SoundMode { Default, Once };

    struct events {
        DUSK_STRUCT(events)
        std::string eventName;
        dusk::AssetRef<dusk::AudioClip> eventSound;
        SoundMode playMode = SoundMode::Default;
        bool isPlayed = false;
        std::string caption;  // what a caption line says for it; empty: none
    };

    float soundVolume = 0.75f;
    dusk::SoundGroup soundGroup = dusk::SoundGroup::Effects;
    std::vector<events> SoundEvents;

    void EventPlaySound(std::string SoundEvent);
};

DUSK_ENUM(AnimationSoundEvents::SoundMode, {"Default", AnimationSoundEvents::SoundMode::Default},
          {"Once", AnimationSoundEvents::SoundMode::Once})
