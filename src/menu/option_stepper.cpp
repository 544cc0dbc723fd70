/*
 * Moves a dropdown, slider or switch by one press, and keeps a fill bar as wide as its slider's
 * value.
 */
#include "src/menu/option_stepper.h"

#include <cmath>

void OptionStepper::reflect(dusk::Reflector<OptionStepper>& r) {
    r.field("dropdown", &OptionStepper::dropdown);
    r.field("slider", &OptionStepper::slider);
    r.field("toggle", &OptionStepper::toggle);
    r.field("step", &OptionStepper::step);
    r.method("Step", &OptionStepper::Step);
}

void OptionStepper::Step() {
    // Options are whole numbers, so step is rounded: -1.0 goes back one, 0.4 moves nothing.
    if (dropdown) dropdown->setValue(dropdown->value() + static_cast<int>(std::lround(step)));
    if (slider) slider->setValue(slider->value() + step);
    if (toggle) toggle->setIsOn(!toggle->isOn());
}

void SliderFill::reflect(dusk::Reflector<SliderFill>& r) { r.field("fill", &SliderFill::fill); }

void SliderFill::lateUpdate() {
    auto* slider = getComponent<dusk::Slider>();
    if (!slider || !fill) return;
    // A normalized value of 0.25 fills the left quarter.
    fill->anchorMin = {0.0f, 0.0f};
    fill->anchorMax = {slider->normalizedValue(), 1.0f};
}
