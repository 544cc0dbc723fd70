#pragma once
// The "<" and ">" buttons beside a dropdown or a slider of the options panel. They make every
// choice reachable by a plain button press, which a touch screen, a gamepad and the keyboard
// all have, where a dropdown's list needs a pointer. The control's own change handlers run
// as if the player had picked the option.
#include "engine/core/core.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

class OptionStepper : public dusk::Component {
    DUSK_COMPONENT(OptionStepper)
public:
    dusk::Ref<dusk::Dropdown> dropdown;
    dusk::Ref<dusk::Slider> slider;
    // A switch flips on each press.
    dusk::Ref<dusk::Toggle> toggle;
    // Options (dropdown) or units (slider) per press; negative steps back.
    float step = 1.0f;

    void Step();
};

// Shows a slider's value as the width of a fill bar, a child stretched from the left.
class SliderFill : public dusk::Component {
    DUSK_COMPONENT(SliderFill)
public:
    dusk::Ref<dusk::RectTransform> fill;

    void lateUpdate() override;
};
