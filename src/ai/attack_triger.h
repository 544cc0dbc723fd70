#pragma once
// The older strike volume: the hit is dealt as the player steps back out of it, and lands
// only if the monster's own reach still holds him then.
#include "engine/core/core.h"

class ZombieAI;

class attackTriger : public dusk::Component {
    DUSK_COMPONENT(attackTriger)
public:
    dusk::Ref<ZombieAI> zombieai;
    bool enter = false;

    void onTriggerEnter(dusk::Collider& other) override;
    void onTriggerExit(dusk::Collider& other) override;
};
