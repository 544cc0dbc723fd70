#pragma once
// The monster's hit points. Alive, its ragdoll bones follow the animation as triggers and
// its own capsule blocks; at 0 it goes limp, its brain stops and its key object appears.
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_group.h"
#include "engine/core/core.h"

#include <string>
#include <vector>

namespace dusk {
class Rigidbody;
}
class ZombieAI;

class NPCHealth : public dusk::Component {
    DUSK_COMPONENT(NPCHealth)
public:
    dusk::Ref<dusk::GameObject> Hips;
    int Health = 0;
    dusk::AssetRef<dusk::AudioClip> HtAudio;
    dusk::SoundGroup soundGroup = dusk::SoundGroup::Effects;
    std::string HtCaption;  // a caption line for the hurt sound; empty: none
    std::vector<dusk::Ref<dusk::Rigidbody>> RigidbodyCache;
    // Either monster brain: a dead monster must stop chasing whichever kind it carries.
    dusk::Ref<ZombieAI> ai;
    dusk::Ref<dusk::GameObject> key;
    bool damageTaken = false;
    // "Died" has been sent to the monster's other components (once, on the killing frame).
    bool deathAnnounced = false;

    void awake() override;
    void start() override;
    void update() override;

    void ApplyDamage(int damage);
    void Ragdoll(bool enabled);
};
