#include "src/menu/slider_value.h"

#include <cmath>
#include <cstdio>
#include <string>

void SliderValue::reflect(dusk::Reflector<SliderValue>& r) {
    r.field("ValueText", &SliderValue::ValueText);
    r.field("value", &SliderValue::value);
}

double SliderValue::RoundToHundredths(double v) {
    // Work on the decimal the player sees: 0.125f is not exactly 0.125 in binary, but it
    // reads as one eighth, and one eighth goes to the even hundredth.
    const double scaled = std::round(v * 100.0 * 1e6) / 1e6;
    return std::nearbyint(scaled) / 100.0;  // the default rounding mode sends halves to even
}

std::string SliderValue::DecimalText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

void SliderValue::update() {
    auto* slider = getComponent<dusk::Slider>();
    if (!slider) return;
    value = slider->value();
    const double v = RoundToHundredths(value);
    if (ValueText) ValueText->text = DecimalText(v);
    slider->setValue(static_cast<float>(v));
}
