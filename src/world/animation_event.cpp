/*
 * Forwards a call of SendEvent() as the message named in eventToSend, doing nothing without a
 * target object or a name.
 */
#include "src/world/animation_event.h"

void AnimationEvent::SendEvent() {
    if (EventObject && !eventToSend.empty()) EventObject->sendMessage(eventToSend);
}

void AnimationEvent::reflect(dusk::Reflector<AnimationEvent>& r) {
    r.field("EventObject", &AnimationEvent::EventObject);
    r.field("eventToSend", &AnimationEvent::eventToSend);
    r.method("SendEvent", &AnimationEvent::SendEvent);
}
