#pragma once
// A slider that shows its value, rounded to hundredths, and snaps to it.
#include "engine/core/core.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <string>

class SliderValue : public dusk::Component {
    DUSK_COMPONENT(SliderValue)
public:
    dusk::Ref<dusk::Text> ValueText;
    float value = 0.0f;

    void update() override;

    // Hundredths, halves to the even one: 0.125 → 0.12, 0.375 → 0.38.
    static double RoundToHundredths(double v);
    // As decimal text without trailing zeros ("0.5", "15", "0.12").
    static std::string DecimalText(double v);
};
