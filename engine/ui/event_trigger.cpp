/*
 * Binds each pointer event of the component to the name a level uses for it; the inline handlers
 * in the class then invoke the matching event.
 */
#include "engine/ui/event_trigger.h"

namespace dusk {

void EventTrigger::reflect(Reflector<EventTrigger>& r) {
    r.field("pointerEnter", &EventTrigger::pointerEnter);
    r.field("pointerExit", &EventTrigger::pointerExit);
    r.field("pointerDown", &EventTrigger::pointerDown);
    r.field("pointerUp", &EventTrigger::pointerUp);
    r.field("pointerClick", &EventTrigger::pointerClick);
    r.field("beginDrag", &EventTrigger::beginDrag);
    r.field("drag", &EventTrigger::drag);
    r.field("endDrag", &EventTrigger::endDrag);
    r.field("drop", &EventTrigger::drop);
}

}  // namespace dusk
