/*
 * Answers a named event by playing the matching entries' sounds at this object's position, with a
 * common volume and group and each entry's own caption; one-time entries remember in isPlayed that
 * they have sounded.
 */
#include "src/world/animation_sound_events.h"

#include "engine/audio/audio_source.h"

void AnimationSoundEvents::EventPlaySound(std::string SoundEvent) {
    // Taken by reference, since isPlayed must stick in the stored entry.
    for (events& e : SoundEvents) {
        // An entry without a sound is passed over before the latch, so its one play is not used
        // up.
        if (e.eventName != SoundEvent || !e.eventSound) continue;
        if (e.playMode == SoundMode::Once) {
            if (e.isPlayed) continue;
            e.isPlayed = true;
        }
        dusk::playClipAtPoint(e.eventSound, transform().position(), soundVolume, {soundGroup, e.caption, std::nullopt});
    }
}

void AnimationSoundEvents::events::reflect(dusk::Reflector<events>& r) {
    r.field("eventName", &events::eventName);
    r.field("eventSound", &events::eventSound);
    r.field("playMode", &events::playMode);
    r.field("isPlayed", &events::isPlayed);
    r.field("caption", &events::caption);
}

void AnimationSoundEvents::reflect(dusk::Reflector<AnimationSoundEvents>& r) {
    r.field("soundVolume", &AnimationSoundEvents::soundVolume);
    r.field("SoundEvents", &AnimationSoundEvents::SoundEvents);
    r.field("soundGroup", &AnimationSoundEvents::soundGroup);
    r.method("EventPlaySound", &AnimationSoundEvents::EventPlaySound);
}
