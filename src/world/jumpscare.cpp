/*
 * Fires a one-time scare when the player enters the trigger. start() climbs from the main camera
 * to find the reaction component, and onTriggerEnter() sets isPlayed, then starts the clip, the
 * sting and the reaction. Each of these three is skipped by itself when it is not set.
 */
#include "src/world/jumpscare.h"

#include "src/world/player_collider.h"

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"

void Jumpscare::start() {
    // The reaction lives on the player's camera holder, two up from the eye.
    if (dusk::Camera* camera = dusk::Camera::main(engine()))
        if (dusk::GameObject* look = camera->gameObject().parent())
            if (dusk::GameObject* holder = look->parent())
                if (auto* found = holder->getComponent<JumpscareEffects>()) effects = found;
    // Reached with nothing only if the search failed and the level set no reaction either; the
    // clip and sting still play.
    if (!effects) dusk::Debug::LogError(gameObject().path() + ": Jumpscare finds no JumpscareEffects on the player");
}

void Jumpscare::onTriggerEnter(dusk::Collider& other) {
    if (isPlayed || !isPlayerCollider(other)) return;
    isPlayed = true;
    if (AnimationObject) AnimationObject->play();
    if (AnimationSound) {
        dusk::Camera* camera = dusk::Camera::main(engine());
        const glm::vec3 ear = camera ? camera->transform().position() : transform().position();
        // The sting is played at the ear, but a caption should point at the scare itself.
        const glm::vec3 scare = AnimationObject ? AnimationObject->transform().position() : transform().position();
        dusk::playClipAtPoint(AnimationSound, ear, SoundVolume, {dusk::SoundGroup::Effects, SoundCaption, scare});
    }
    // This time governs the breathing alone: with 33 the breath begins to fade after 33 seconds,
    // while the screen effects turn back after their own five.
    if (effects) effects->Scare(ScareLevelSec);
}

void Jumpscare::reflect(dusk::Reflector<Jumpscare>& r) {
    r.field("effects", &Jumpscare::effects);
    r.field("AnimationObject", &Jumpscare::AnimationObject);
    r.field("AnimationSound", &Jumpscare::AnimationSound);
    r.field("SoundVolume", &Jumpscare::SoundVolume);
    r.field("SoundCaption", &Jumpscare::SoundCaption);
    r.field("ScareLevelSec", &Jumpscare::ScareLevelSec);
    r.field("isPlayed", &Jumpscare::isPlayed);
}
