#include "src/world/jumpscare_effects.h"

#include "engine/anim/animation.h"
#include "engine/platform/rumble.h"
#include "engine/render/camera.h"

#include <algorithm>

namespace {

// A step of `fraction` of the way; a fraction past 1 lands on the target rather than
// overshooting it (a long frame must not flip the effect past its goal).
float towards(float value, float target, float fraction) {
    return value + (target - value) * std::clamp(fraction, 0.0f, 1.0f);
}

}  // namespace

void JumpscareEffects::start() {
    // The player's rig gives every partner a fixed place; a level that builds the rig
    // differently sets them by hand, and those stay.
    if (dusk::Camera* camera = dusk::Camera::main(engine())) {
        dusk::GameObject& eye = camera->gameObject();
        if (auto* v = eye.getComponent<dusk::VignetteEffect>()) vignette = v;
        if (dusk::GameObject* holder = eye.root().child(0)) CameraShake = holder;
    }
    if (dusk::GameObject* body = gameObject().root().child(1))
        if (dusk::GameObject* mouth = body->child(1))
            if (auto* source = mouth->getComponent<dusk::AudioSource>()) PlayerBreath = source;
    if (PlayerBreath) defaultVolume = PlayerBreath->volume;
}

void JumpscareEffects::Scare(float sec) {
    // The fright goes through the hands as well: one long full shake.
    engine().system<dusk::Rumble>().play(1.0f, 1.0f, 0.8f, "scare");
    if (CameraShake)
        if (auto* anim = CameraShake->getComponent<dusk::Animation>()) anim->play("CameraShake");
    ScareWaitSec = sec;
    Effects = true;
    // A second scare starts the reaction over instead of being cut short by the first.
    if (breathRoutine_) stopCoroutine(breathRoutine_);
    if (effectRoutine_) stopCoroutine(effectRoutine_);
    breathRoutine_ = startCoroutine(breath());
    effectRoutine_ = startCoroutine(effects());
}

dusk::Routine JumpscareEffects::breath() {
    if (PlayerBreath) {
        PlayerBreath->volume = defaultVolume;
        PlayerBreath->play();
    }
    co_await dusk::WaitForSeconds(ScareWaitSec);
    isFeelingBetter = true;
}

dusk::Routine JumpscareEffects::effects() {
    co_await dusk::WaitForSeconds(kEffectSeconds);
    Effects = false;
}

void JumpscareEffects::update() {
    const float dt = engine().time().deltaTime();
    if (isFeelingBetter) fadeBreath(dt);
    if (!vignette) return;
    if (Effects) rampUp(dt);
    else recover(dt);
}

void JumpscareEffects::fadeBreath(float dt) {
    if (PlayerBreath && PlayerBreath->volume > 0.01f) {
        PlayerBreath->volume = towards(PlayerBreath->volume, 0.0f, LerpSpeed * dt);
        return;
    }
    if (PlayerBreath) PlayerBreath->stop();
    isFeelingBetter = false;
}

// The rise is meant to be sudden: its fraction is the speed plus the frame time, where
// the recovery uses their product.
void JumpscareEffects::rampUp(float dt) {
    const float fraction = lerpScareSpeed + dt;
    if (vignette->chromaticAberration <= scareChromaticAberration)
        vignette->chromaticAberration = towards(vignette->chromaticAberration, scareChromaticAberration, fraction);
    if (vignette->intensity <= scareVignette)
        vignette->intensity = towards(vignette->intensity, scareVignette, fraction);
}

void JumpscareEffects::recover(float dt) {
    const float fraction = lerpScareSpeed * dt;
    float& fringe = vignette->chromaticAberration;
    fringe = fringe < 0.21f ? 0.0f : towards(fringe, 0.2f, fraction);
    float& corners = vignette->intensity;
    corners = corners < 0.01f ? 0.0f : towards(corners, 0.0f, fraction);
}

void JumpscareEffects::reflect(dusk::Reflector<JumpscareEffects>& r) {
    r.field("vignette", &JumpscareEffects::vignette);
    r.field("CameraShake", &JumpscareEffects::CameraShake);
    r.field("scareChromaticAberration", &JumpscareEffects::scareChromaticAberration);
    r.field("scareVignette", &JumpscareEffects::scareVignette);
    r.field("lerpScareSpeed", &JumpscareEffects::lerpScareSpeed);
    r.field("LerpSpeed", &JumpscareEffects::LerpSpeed);
    r.field("ScareWaitSec", &JumpscareEffects::ScareWaitSec);
    r.field("defaultVolume", &JumpscareEffects::defaultVolume);
    r.field("PlayerBreath", &JumpscareEffects::PlayerBreath);
    r.field("isFeelingBetter", &JumpscareEffects::isFeelingBetter);
    r.field("Effects", &JumpscareEffects::Effects);
    r.method("Scare", &JumpscareEffects::Scare);
}
