/*
 * Turns the capsule's contacts into step sounds. Each contact stores the touched tag in curMat
 * and, while step is true, compares the capsule's speed with the PlayerController's speeds to
 * choose a gait. The gait's routine lowers step, plays a clip, waits out the step length and
 * raises step again, which sets the cadence. Landing and ladder sounds do not look at step.
 */
#include "src/player/footsteps.h"

#include "src/player/player_controller.h"

#include <cmath>

void Footstep::reflect(dusk::Reflector<Footstep>& r) {
    r.field("groundTag", &Footstep::groundTag);
    r.field("footstep", &Footstep::footstep);
}

void Footsteps::reflect(dusk::Reflector<Footsteps>& r) {
    r.field("soundsGO", &Footsteps::soundsGO);
    r.field("m_Footsteps", &Footsteps::m_Footsteps);
    r.field("audioVolumeCrouch", &Footsteps::audioVolumeCrouch);
    r.field("audioVolumeWalk", &Footsteps::audioVolumeWalk);
    r.field("audioVolumeRun", &Footsteps::audioVolumeRun);
    r.field("audioStepLengthCrouch", &Footsteps::audioStepLengthCrouch);
    r.field("audioStepLengthWalk", &Footsteps::audioStepLengthWalk);
    r.field("audioStepLengthRun", &Footsteps::audioStepLengthRun);
    r.field("step", &Footsteps::step);
    r.field("curMat", &Footsteps::curMat);
    r.field("controller", &Footsteps::controller);
    r.field("playerController", &Footsteps::playerController);
    r.method("JumpLand", &Footsteps::JumpLand);
    r.method("PlayLadderSound", &Footsteps::PlayLadderSound);
    r.method("WalkOnGround", &Footsteps::WalkOnGround);
    r.method("RunOnGround", &Footsteps::RunOnGround);
    r.method("CrouchOnGrouund", &Footsteps::CrouchOnGrouund);
}

// Raises step again, so a wait left unfinished by an earlier disable cannot keep the steps silent.
void Footsteps::onEnable() {
    step = true;
    controller = gameObject().getComponent<dusk::CharacterController>();
    playerController = gameObject().getComponent<PlayerController>();
}

// A unit normal with y of 0.3 belongs to a surface tilted about 72.5 degrees, so that tilt is the
// limit for a floor.
void Footsteps::onControllerColliderHit(const dusk::ControllerColliderHit& hit) {
    if (!controller || !playerController || !hit.gameObject) return;
    // The capsule's speed comes back from its move with float noise (6 m/s reads 5.9999995);
    // to the millimetre per second, so walking at exactly the walking speed is a walk.
    const float speed = std::round(glm::length(controller->velocity()) * 1000.0f) / 1000.0f;
    // Stored before the floor test, because the routines compare against it later, also after
    // their waits.
    curMat = hit.gameObject->tag();
    // Only floors count: brushing a wall or a steep face while walking is no step.
    if (!step || !controller->isGrounded() || hit.normal.y <= 0.3f) return;

    const PlayerController& pc = *playerController;
    const float crouch = static_cast<float>(pc.crouchSpeed);
    const float walk = static_cast<float>(pc.walkSpeed);
    const float run = static_cast<float>(pc.runSpeed);
    for (const Footstep& entry : m_Footsteps) {
        if (entry.groundTag != curMat) continue;
        // State 0 is standing. With a walk speed of 6, a standing player who is not running makes
        // steps from 6 upward, and a running one above 6 up to the run speed.
        if (pc.state == 0) {
            if (!pc.run && speed >= walk) startCoroutine(WalkOnGround());
            if (pc.run && speed > walk && speed <= run) startCoroutine(RunOnGround());
        } else if (speed >= crouch && speed < walk) {
            startCoroutine(CrouchOnGrouund());
        }
    }
}

dusk::Routine Footsteps::WalkOnGround() { return StepSequence(audioVolumeWalk, audioStepLengthWalk); }
dusk::Routine Footsteps::RunOnGround() { return StepSequence(audioVolumeRun, audioStepLengthRun); }
dusk::Routine Footsteps::CrouchOnGrouund() { return StepSequence(audioVolumeCrouch, audioStepLengthCrouch); }

dusk::Routine Footsteps::StepSequence(float volume, float stepLength) {
    // Walk the list by index: a level event may replace the list while a step waits.
    for (size_t i = 0; i < m_Footsteps.size(); ++i) {
        // curMat is read anew at each index, so a tag that changed during the wait can still match
        // a later entry.
        if (m_Footsteps[i].groundTag != curMat) continue;
        step = false;
        PlayOnce(m_Footsteps[i], volume);
        co_await dusk::WaitForSeconds(stepLength);
        step = true;
    }
}

dusk::Routine Footsteps::JumpLand() {
    if (!soundsGO || !soundsGO->isActiveAndEnabled()) co_return;
    for (size_t i = 0; i < m_Footsteps.size(); ++i) {
        if (m_Footsteps[i].groundTag != curMat) continue;
        PlayOnce(m_Footsteps[i], 0.5f);
        co_await dusk::WaitForSeconds(0.12);
        // The list may have shrunk during the wait, so the index is tested again before the
        // second, softer thud.
        if (i < m_Footsteps.size()) PlayOnce(m_Footsteps[i], 0.4f);
    }
}

void Footsteps::PlayLadderSound() {
    // The rungs sound like the second surface; a list without one stays silent.
    if (m_Footsteps.size() < 2) return;
    PlayOnce(m_Footsteps[1], audioVolumeWalk);
}

std::shared_ptr<dusk::AudioClip> Footsteps::RandomClip(const Footstep& entry) {
    if (entry.footstep.empty()) return nullptr;
    const int n = static_cast<int>(entry.footstep.size());
    // Relies on range leaving out its upper bound: with 3 clips the index must be 0, 1 or 2. The
    // empty list has already returned above.
    return entry.footstep[static_cast<size_t>(engine().random().range(0, n))].asset;
}

void Footsteps::PlayOnce(const Footstep& entry, float volume) {
    if (!soundsGO) return;
    if (auto clip = RandomClip(entry)) soundsGO->playOneShot(std::move(clip), volume);
}
