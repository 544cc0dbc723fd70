#pragma once
// A spot where a clever monster searches for a player it lost nearby. It remembers whether
// the player is within reach now and whether a monster has ever come by.
#include "engine/core/core.h"

class PatrolPoint : public dusk::Component {
    DUSK_COMPONENT(PatrolPoint)
public:
    float radius = 0.0f;
    int PlayerMask = 0;  // layer bits
    int ZombieMask = 0;
    bool InTrigger = false;
    // Cleared only by the monster, when it sets off to search a point.
    bool zombieInTrigger = false;

    void update() override;
};
