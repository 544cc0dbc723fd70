#pragma once
// The same brain as ZombieAI, under the name newer levels give it. Its hit is struck by the
// level or an animation event calling AttackPlayer at the swing's hit moment.
#include "src/ai/zombie_ai.h"

class ZombieAI1 : public ZombieAI {
    DUSK_COMPONENT(ZombieAI1)
};
