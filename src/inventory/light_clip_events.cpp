/*
 * Forwards two clip events by name to the receiver, or to the parent when none is set.
 */
#include "src/inventory/light_clip_events.h"

void LightClipEvents::reflect(dusk::Reflector<LightClipEvents>& r) {
    r.field("receiver", &LightClipEvents::receiver);
    r.method("Event_FlashlightOn", &LightClipEvents::Event_FlashlightOn);
    r.method("BlowOut_Event", &LightClipEvents::BlowOut_Event);
}

void LightClipEvents::Event_FlashlightOn() { pass("Event_FlashlightOn"); }

void LightClipEvents::BlowOut_Event() { pass("BlowOut_Event"); }

void LightClipEvents::pass(const char* event) {
    dusk::GameObject* to = receiver ? receiver.get() : gameObject().parent();
    // Sending to its own object would call these same methods again without end.
    if (to && to != &gameObject()) to->sendMessage(event);
}
