/*
 * Plays the clip named heartAnimation on the m_animation object, both on enable and at start, and
 * copies beatSpeed into its state each frame, so a changed speed shows at the next update. A
 * missing object, Animation or state is passed over.
 */
#include "src/player/heart_beat.h"

#include "engine/anim/animation.h"

void HeartBeat::reflect(dusk::Reflector<HeartBeat>& r) {
    r.field("m_animation", &HeartBeat::m_animation);
    r.field("heartAnimation", &HeartBeat::heartAnimation);
    r.field("beatSpeed", &HeartBeat::beatSpeed);
}

void HeartBeat::Play() {
    if (!m_animation) return;
    if (auto* clips = m_animation->getComponent<dusk::Animation>()) clips->play(heartAnimation);
}

void HeartBeat::onEnable() { Play(); }

void HeartBeat::start() { Play(); }

void HeartBeat::update() {
    if (!m_animation) return;
    auto* clips = m_animation->getComponent<dusk::Animation>();
    if (!clips) return;
    if (dusk::AnimationState* state = clips->state(heartAnimation)) state->speed = beatSpeed;
}
