/*
 * Turns a click of pointer button 0, or the reflected Press method, into onClick, both subject to
 * isInteractable.
 */
#include "engine/ui/button.h"

namespace dusk {

void Button::reflect(Reflector<Button>& r) {
    r.base<Selectable>();
    r.field("onClick", &Button::onClick);
    r.method("Press", &Button::press);
}

void Button::onPointerClick(PointerEventData& e) {
    if (e.button == 0) press();
}

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

}  // namespace dusk
