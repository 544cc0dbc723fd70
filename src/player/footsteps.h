#pragma once
// Step sounds on the player's root, beside the capsule and the controller: each floor contact
// picks the surface by the touched object's tag and, at the gait's cadence and loudness,
// plays one of that surface's clips; plus the landing thud and the ladder rungs.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics/character_controller.h"

#include <string>
#include <vector>

class PlayerController;

// The clips of one kind of ground, matched by the tag of the objects that make it up.
struct Footstep {
    DUSK_STRUCT(Footstep)
    std::string groundTag;
    std::vector<dusk::AssetRef<dusk::AudioClip>> footstep;
};

class Footsteps : public dusk::Component {
    DUSK_COMPONENT(Footsteps)
public:
    // ---- set in the level
    dusk::Ref<dusk::AudioSource> soundsGO;
    // Surfaces in priority order; the second one also gives the ladder's rungs.
    std::vector<Footstep> m_Footsteps;
    float audioVolumeCrouch = 0.1f;
    float audioVolumeWalk = 0.2f;
    float audioVolumeRun = 0.3f;
    float audioStepLengthCrouch = 0.75f;
    float audioStepLengthWalk = 0.45f;
    float audioStepLengthRun = 0.25f;

    // ---- run-time state
    bool step = true;
    std::string curMat;
    dusk::Ref<dusk::CharacterController> controller;
    dusk::Ref<PlayerController> playerController;

    // ---- operations
    dusk::Routine JumpLand();
    void PlayLadderSound();
    dusk::Routine WalkOnGround();
    dusk::Routine RunOnGround();
    dusk::Routine CrouchOnGrouund();

    // ---- engine callbacks
    void onEnable() override;
    void onControllerColliderHit(const dusk::ControllerColliderHit& hit) override;

private:
    dusk::Routine StepSequence(float volume, float stepLength);
    // A clip of the entry picked uniformly; null when it has none.
    std::shared_ptr<dusk::AudioClip> RandomClip(const Footstep& entry);
    void PlayOnce(const Footstep& entry, float volume);
};
