#pragma once
// The monster flinches when a shot lands: each hit that leaves it alive fires its animator's
// hurt trigger, and the state machine plays the hurt clip before it goes back to the chase.
// A killing hit leaves the animator alone, since the ragdoll takes over at once; the drawn
// body, whose bones are not the ragdoll's, falls into its death pose instead: `death` plays
// `deathClip`, a clip that holds its last pose (the ragdoll's falling hips would otherwise
// carry the standing body down through the floor).
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"

#include <string>

class NPCHealth;

class HurtReaction : public dusk::Component {
    DUSK_COMPONENT(HurtReaction)
public:
    dusk::Ref<dusk::Animator> animator;
    std::string hurtTrigger = "Hurt";
    dusk::Ref<NPCHealth> health;
    dusk::Ref<dusk::Animation> death;
    std::string deathClip = "death";

    void awake() override;
    // Answers the same message as the monster's health; it sits after it on the object, so
    // the hit has been counted by then.
    void ApplyDamage(int damage);
};
