/*
 * Turns pointer positions and direct calls into a value within the slider's range. Press and drag
 * share one path: the pointer's x becomes a fraction of the rectangle's width, then a value, and
 * setValue decides whether listeners run.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace dusk {

void Slider::reflect(Reflector<Slider>& r) {
    r.base<Selectable>();
    r.field("minValue", &Slider::minValue);
    r.field("maxValue", &Slider::maxValue);
    r.field("wholeNumbers", &Slider::wholeNumbers);
    r.property("value", &Slider::value, &Slider::setValueWithoutNotify);
    r.field("onValueChanged", &Slider::onValueChanged);
    r.method("SetValue", &Slider::setValue);
}

// Sorts the limits first, since std::clamp needs the lower one first, so reversed limits work too.
// NaN and infinity become the lower limit. With limits 0 and 10 and wholeNumbers, 12 gives 10 and
// 3.6 gives 4.
float Slider::clampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return clampValue(value_); }

void Slider::setValue(float v) {
    float next = clampValue(v);
    // Compares with the clamped reading, not the raw field: a stored 5 in a range of 0 to 1
    // already reads as 1, so setting 1 corrects the field silently.
    if (next == value()) {
        value_ = next;
        return;
    }
    value_ = next;
    onValueChanged.invoke(Value(next));
}

float Slider::normalizedValue() const {
    // Equal limits would divide zero by zero.
    return maxValue == minValue ? 0.0f : (value() - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * n); }

void Slider::setFromPointer(const PointerEventData& e) {
    if (!isInteractable()) return;
    Rect r = screenRect();
    if (r.width <= 0.0f) return;
    setNormalizedValue(std::clamp((e.position.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::onPointerDown(PointerEventData& e) { setFromPointer(e); }

void Slider::onDrag(PointerEventData& e) { setFromPointer(e); }

}  // namespace dusk
