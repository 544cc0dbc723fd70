#pragma once
// The player's reaction to a scare, on the player's camera holder: the camera shakes at
// once, the screen's vignette and colour fringes rise for five seconds and then recover,
// and the player breathes hard for a while before the breath slowly fades out.
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/render/image_effect.h"

class JumpscareEffects : public dusk::Component {
    DUSK_COMPONENT(JumpscareEffects)
public:
    dusk::Ref<dusk::VignetteEffect> vignette;
    dusk::Ref<dusk::GameObject> CameraShake;  // plays its clip "CameraShake"
    float scareChromaticAberration = 0.0f;
    float scareVignette = 0.0f;
    float lerpScareSpeed = 0.0f;
    float LerpSpeed = 1.0f;
    float ScareWaitSec = 0.0f;
    float defaultVolume = 0.0f;
    dusk::Ref<dusk::AudioSource> PlayerBreath;
    bool isFeelingBetter = false;
    bool Effects = false;

    // How long a scare keeps the screen effects rising.
    static constexpr double kEffectSeconds = 5.0;

    void start() override;
    void update() override;

    void Scare(float sec);

private:
    dusk::Routine breath();
    dusk::Routine effects();
    void fadeBreath(float dt);
    void rampUp(float dt);
    void recover(float dt);

    dusk::RoutineId breathRoutine_ = 0, effectRoutine_ = 0;
};
