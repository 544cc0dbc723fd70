#pragma once
// Sits on each held item of the item switcher and tells whether the visible item is out.
#include "engine/core/core.h"

class ActiveState : public dusk::Component {
    DUSK_COMPONENT(ActiveState)
public:
    dusk::Ref<dusk::GameObject> ItemGO;

    // The item's own active flag: a held item switches its object off when its hide
    // animation is over, which is what a switch waits for.
    bool activeState() const { return ItemGO && ItemGO->activeSelf(); }
};
