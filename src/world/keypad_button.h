#pragma once
// One key of a keypad, on a child of the panel: 0-9 are digits, 10 deletes, 11 confirms.
// The interaction ray's use message presses it.
#include "engine/core/core.h"

class Keypad;

class KeypadButton : public dusk::Component {
    DUSK_COMPONENT(KeypadButton)
public:
    int number = 0;
    dusk::Ref<Keypad> keypad;

    void start() override;
    void UseObject();
};
