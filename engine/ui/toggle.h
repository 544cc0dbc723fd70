#pragma once
// An on/off switch: a click flips it; a change runs onValueChanged (with the new state) and
// shows or hides the check mark graphic.
#include "engine/core/level_event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace dusk {

class Toggle : public Selectable, public PointerClickHandler {
    DUSK_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;  // the check mark
    LevelEvent onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void onPointerClick(PointerEventData& e) override;
    void start() override;

private:
    void showGraphic();
    bool isOn_ = true;
};

}  // namespace dusk
