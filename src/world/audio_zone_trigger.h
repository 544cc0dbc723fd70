#pragma once
// A room with its own ambience: walking in fades the house's ambience source out, swaps
// in the room's clip and fades it in; walking out does the same back to the default clip.
// A crossing made while a change is still fading in waits for that fade to finish.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"

class AudioZoneTrigger : public dusk::Component {
    DUSK_COMPONENT(AudioZoneTrigger)
public:
    float TransitionSpeed = 0.0f;  // volume units per second
    dusk::Ref<dusk::AudioSource> AmbienceSource;
    dusk::AssetRef<dusk::AudioClip> TriggerAmbience;  // none: the zone leaves the ambience alone
    float TriggerAmbienceVolume = 0.0f;
    dusk::AssetRef<dusk::AudioClip> DefaultClip;
    float DefaultVolume = 0.0f;
    float ambienceVolume = 0.0f;
    float Volume = 0.0f;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    bool FadedOut = false;
    bool FadedIn = false;
    bool StartFadeIn = false;
    bool StartFadeOut = false;
    bool EnteredTrigger = false;
    bool Changed = false;
    bool completed = true;

    void start() override;
    void update() override;
    void onTriggerEnter(dusk::Collider& other) override;
    void onTriggerExit(dusk::Collider& other) override;

private:
    void fadeOutStep(float dt);
    void fadeInStep(float dt);
    void change();
    dusk::Routine changeAmbience();
};
