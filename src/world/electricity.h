#pragma once
// The house's power. Wall switches work only while it is on; it changes only through
// SwitcherUp and SwitcherDown, which the level wires to a breaker or a lever. It sits on
// the game manager's object so switches can show their hint through it.
#include "engine/core/core.h"

#include <string>

class Dravik_GameManager;

class Electricity : public dusk::Component {
    DUSK_COMPONENT(Electricity)
public:
    dusk::Ref<Dravik_GameManager> gameManager;
    // A mesh whose emission shows the power, with its light on the first child.
    dusk::Ref<dusk::GameObject> LampIndicator;
    bool isPoweredOn = false;

    void start() override;

    void SwitcherUp();
    void SwitcherDown();
    void ElectricityOff(std::string Hint);

private:
    void showIndicator(bool on);
};
