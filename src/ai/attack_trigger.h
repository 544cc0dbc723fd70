#pragma once
// The monster's reach: a trigger volume on a child of the monster that tells whether the
// player stands close enough to be struck.
#include "engine/core/core.h"

class AttackTrigger : public dusk::Component {
    DUSK_COMPONENT(AttackTrigger)
public:
    bool PlayerInTrigger = false;

    void onTriggerStay(dusk::Collider& other) override;
    void onTriggerExit(dusk::Collider& other) override;
};
