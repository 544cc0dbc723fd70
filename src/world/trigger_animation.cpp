/*
 * Starts an object's default clip and an optional sound once, when the player's collider enters,
 * with isPlayed blocking later entries.
 */
#include "src/world/trigger_animation.h"

#include "src/world/player_collider.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"

void TriggerAnimation::onTriggerEnter(dusk::Collider& other) {
    if (isPlayed || !isPlayerCollider(other)) return;
    // Set before the checks below, so a volume without an AnimationObject logs its error once and
    // not at each entry.
    isPlayed = true;
    if (!AnimationObject) {
        dusk::Debug::LogError(gameObject().path() + ": TriggerAnimation has no AnimationObject");
        return;
    }
    if (auto* anim = AnimationObject->getComponent<dusk::Animation>()) anim->play();
    else dusk::Debug::LogError(AnimationObject->path() + ": TriggerAnimation needs a clip player here");
    // A missing clip player has only been logged, so the sound still plays at the object.
    if (AnimationSound)
        dusk::playClipAtPoint(AnimationSound, AnimationObject->transform().position(), Volume,
                              {dusk::SoundGroup::Effects, SoundCaption, std::nullopt});
}

void TriggerAnimation::reflect(dusk::Reflector<TriggerAnimation>& r) {
    r.field("AnimationObject", &TriggerAnimation::AnimationObject);
    r.field("AnimationSound", &TriggerAnimation::AnimationSound);
    r.field("Volume", &TriggerAnimation::Volume);
    r.field("SoundCaption", &TriggerAnimation::SoundCaption);
    r.field("isPlayed", &TriggerAnimation::isPlayed);
}
