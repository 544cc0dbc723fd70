#pragma once
// A slider between minValue and maxValue. Setting the value clamps it (and rounds it with
// wholeNumbers) and runs onValueChanged (with the new value) only when it changed. The
// stored value is clamped when read, so a level may list it before its range.
#include "engine/core/level_event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace dusk {

class Slider : public Selectable, public PointerDownHandler, public DragHandler {
    DUSK_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    LevelEvent onValueChanged;

    float value() const;
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = v; }
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;

private:
    float clampValue(float v) const;
    void setFromPointer(const PointerEventData& e);
    float value_ = 0.0f;
};

}  // namespace dusk
