/*
 * Plays a named clip on another object, once. Interact() finds the clip player, then the state by
 * name, and a gap in either ends in the same logged error. isInteracted is set only at the end, so
 * a call that failed can be repeated.
 */
#include "src/world/interact_animation.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"

void InteractAnimation::Interact() {
    if (isInteracted) return;
    auto* player = AnimationObject ? AnimationObject->getComponent<dusk::Animation>() : nullptr;
    dusk::AnimationState* state = player ? player->state(Animation) : nullptr;
    if (!state) {
        dusk::Debug::LogError(gameObject().path() + ": InteractAnimation has no clip \"" + Animation + "\" to play");
        return;
    }
    state->speed = animationSpeed;
    player->play(Animation);
    // The sound comes from this component's position, not from AnimationObject's.
    if (AnimationAudio) dusk::playClipAtPoint(AnimationAudio, transform().position(), 0.75f);
    isInteracted = true;
}

void InteractAnimation::reflect(dusk::Reflector<InteractAnimation>& r) {
    r.field("AnimationObject", &InteractAnimation::AnimationObject);
    r.field("Animation", &InteractAnimation::Animation);
    r.field("animationSpeed", &InteractAnimation::animationSpeed);
    r.field("AnimationAudio", &InteractAnimation::AnimationAudio);
    r.field("isInteracted", &InteractAnimation::isInteracted);
    r.method("Interact", &InteractAnimation::Interact);
}
