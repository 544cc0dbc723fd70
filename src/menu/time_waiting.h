#pragma once
// Holds a button back until the game has run for a while (the ending's way back to the
// menu, so a tap meant for the last level does not skip it).
#include "engine/core/core.h"

class timeWaiting : public dusk::Component {
    DUSK_COMPONENT(timeWaiting)
public:
    float timefinish = 0.0f;
    dusk::Ref<dusk::GameObject> button;
    float time = 0.0f;
    bool test = false;

    void start() override;
    void update() override;
};
