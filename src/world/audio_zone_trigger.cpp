/*
 * Fades one audio source between two clips, with update() and a coroutine handing control to each
 * other through flags. A crossing calls change(); its coroutine raises StartFadeOut and waits
 * while update() lowers Volume until FadedOut is set. The coroutine then swaps the clip, raises
 * StartFadeIn and ends, and update() raises Volume until FadedIn is set. A crossing that finds
 * FadedIn false only clears completed, which makes update() start the swap when the fade-in ends.
 */
#include "src/world/audio_zone_trigger.h"

#include "src/world/player_collider.h"

#include <algorithm>

void AudioZoneTrigger::start() {
    // Counts as already faded in, so the first crossing can start a change at once.
    FadedIn = true;
    if (!AmbienceSource) {
        dusk::Debug::LogError(gameObject().path() + ": AudioZoneTrigger has no AmbienceSource");
        return;
    }
    // The source's own volume replaces whatever the level gave these three fields.
    Volume = ambienceVolume = DefaultVolume = AmbienceSource->volume;
    DefaultClip = AmbienceSource->clip;
}

void AudioZoneTrigger::update() {
    if (!AmbienceSource) return;
    const float dt = engine().time().deltaTime();
    if (StartFadeOut && !FadedOut) fadeOutStep(dt);
    if (StartFadeIn && !FadedIn) fadeInStep(dt);
    if (!completed && FadedIn) {
        change();
        completed = true;
    }
    // The last fade-out step can dip below silence; the source never plays a negative gain.
    AmbienceSource->volume = std::max(Volume, 0.0f);
}

void AudioZoneTrigger::fadeOutStep(float dt) {
    // From 0.5 at a TransitionSpeed of 0.25 the countdown takes about two seconds; the flags flip
    // one update after it reaches zero.
    if (fadeOut > 0.0f) {
        fadeOut -= dt * TransitionSpeed;
        Volume = fadeOut;
    } else if (Volume <= 0.0f) {
        FadedOut = true;
        FadedIn = false;
        StartFadeOut = false;
    }
}

void AudioZoneTrigger::fadeInStep(float dt) {
    if (fadeIn < 0.0f) return;
    fadeIn += dt * TransitionSpeed;
    Volume = fadeIn;
    if (fadeIn >= ambienceVolume) {
        FadedOut = false;
        FadedIn = true;
        StartFadeIn = false;
    }
}

void AudioZoneTrigger::change() { startCoroutine(changeAmbience()); }

dusk::Routine AudioZoneTrigger::changeAmbience() {
    StartFadeOut = true;
    fadeOut = ambienceVolume;
    co_await dusk::WaitUntil([this] { return FadedOut; });
    // Changed tells which clip is playing, so the same coroutine serves both directions.
    if (Changed) {
        AmbienceSource->clip = DefaultClip;
        ambienceVolume = DefaultVolume;
        Changed = false;
    } else {
        AmbienceSource->clip = TriggerAmbience;
        // This is the target of the coming fade-in and also the starting level of the next
        // fade-out.
        ambienceVolume = TriggerAmbienceVolume;
        Changed = true;
    }
    co_await dusk::NextFrame();
    AmbienceSource->play();
    // Must be reset before StartFadeIn is raised: the value left by an earlier fade could end this
    // one on its first step.
    fadeIn = 0.0f;
    StartFadeIn = true;
}

void AudioZoneTrigger::onTriggerEnter(dusk::Collider& other) {
    if (!TriggerAmbience || !AmbienceSource || !isPlayerCollider(other)) return;
    EnteredTrigger = true;
    if (FadedIn) {
        change();
        completed = true;
    } else {
        // FadedIn stays false from the end of the fade-out until the new clip is fully up.
        completed = false;
    }
}

void AudioZoneTrigger::onTriggerExit(dusk::Collider& other) {
    if (!TriggerAmbience || !AmbienceSource || !EnteredTrigger || !isPlayerCollider(other)) return;
    if (FadedIn) {
        change();
        EnteredTrigger = false;
        completed = true;
    } else {
        completed = false;
    }
}

void AudioZoneTrigger::reflect(dusk::Reflector<AudioZoneTrigger>& r) {
    r.field("TransitionSpeed", &AudioZoneTrigger::TransitionSpeed);
    r.field("AmbienceSource", &AudioZoneTrigger::AmbienceSource);
    r.field("TriggerAmbience", &AudioZoneTrigger::TriggerAmbience);
    r.field("TriggerAmbienceVolume", &AudioZoneTrigger::TriggerAmbienceVolume);
    r.field("DefaultClip", &AudioZoneTrigger::DefaultClip);
    r.field("DefaultVolume", &AudioZoneTrigger::DefaultVolume);
    r.field("ambienceVolume", &AudioZoneTrigger::ambienceVolume);
    r.field("Volume", &AudioZoneTrigger::Volume);
    r.field("fadeIn", &AudioZoneTrigger::fadeIn);
    r.field("fadeOut", &AudioZoneTrigger::fadeOut);
    r.field("FadedOut", &AudioZoneTrigger::FadedOut);
    r.field("FadedIn", &AudioZoneTrigger::FadedIn);
    r.field("StartFadeIn", &AudioZoneTrigger::StartFadeIn);
    r.field("StartFadeOut", &AudioZoneTrigger::StartFadeOut);
    r.field("EnteredTrigger", &AudioZoneTrigger::EnteredTrigger);
    r.field("Changed", &AudioZoneTrigger::Changed);
    r.field("completed", &AudioZoneTrigger::completed);
}
