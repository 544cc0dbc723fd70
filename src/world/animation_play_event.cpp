/*
 * Starts a named clip through PlayAnimation(), which latches isPlayed so that later calls return
 * at once; engineWrap() translates the component's own wrap choice into the engine's.
 */
#include "src/world/animation_play_event.h"

namespace {

dusk::WrapMode engineWrap(AnimationPlayEvent::wrapModes mode) {
    using W = AnimationPlayEvent::wrapModes;
    switch (mode) {
        case W::Once: return dusk::WrapMode::Once;
        case W::Loop: return dusk::WrapMode::Loop;
        case W::PingPong: return dusk::WrapMode::PingPong;
        case W::ClampForever: return dusk::WrapMode::ClampForever;
        case W::Default: break;
    }
    // Default lands here, and so would a value outside the enum.
    return dusk::WrapMode::Default;
}

}  // namespace

void AnimationPlayEvent::PlayAnimation() {
    if (isPlayed) return;
    // A missing animation component and an unknown clip name both end as null, so one check covers
    // both.
    dusk::AnimationState* state = m_animation ? m_animation->state(animationName) : nullptr;
    if (!state) {
        // A wiring mistake: say so and stay armed, so a fixed level can still play it.
        dusk::Debug::LogError(gameObject().path() + ": AnimationPlayEvent has no clip \"" + animationName +
                              "\" to play");
        return;
    }
    // Set on the clip's state before play(), so the clip starts with the chosen wrap.
    state->wrapMode = engineWrap(wrapMode);
    m_animation->play(animationName);
    isPlayed = true;
}

void AnimationPlayEvent::reflect(dusk::Reflector<AnimationPlayEvent>& r) {
    r.field("m_animation", &AnimationPlayEvent::m_animation);
    r.field("animationName", &AnimationPlayEvent::animationName);
    r.field("wrapMode", &AnimationPlayEvent::wrapMode);
    r.field("isPlayed", &AnimationPlayEvent::isPlayed);
    r.method("PlayAnimation", &AnimationPlayEvent::PlayAnimation);
}
