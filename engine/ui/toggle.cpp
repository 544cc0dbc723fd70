/*
 * Holds an on/off state and mirrors it in the check mark's alpha. Clicks and SetIsOn notify
 * listeners on a change, while the reflected isOn property uses the silent setter.
 */
#include "engine/ui/toggle.h"

namespace dusk {

void Toggle::reflect(Reflector<Toggle>& r) {
    r.base<Selectable>();
    r.field("graphic", &Toggle::graphic);
    r.property("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify);
    r.field("onValueChanged", &Toggle::onValueChanged);
    r.method("SetIsOn", &Toggle::setIsOn);
}

// Draws the initial state, which may be the default that no setter has applied to the graphic.
void Toggle::start() { showGraphic(); }

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // State and graphic change before listeners run, so a handler reading isOn sees the new state.
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(Value(on));
}

void Toggle::onPointerClick(PointerEventData& e) {
    if (e.button == 0 && isInteractable()) setIsOn(!isOn_);
}

}  // namespace dusk
