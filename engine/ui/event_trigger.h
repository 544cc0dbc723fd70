#pragma once
// Level events for pointer events on an object, set in the level: a menu entry that changes
// its label colour when the pointer comes onto it, a dropdown whose click is noted. Each
// event passes nothing of its own; a call's argument in the level is used.
#include "engine/core/level_event.h"
#include "engine/ui/pointer_events.h"

namespace dusk {

class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public DropHandler {
    DUSK_COMPONENT(EventTrigger)
public:
    LevelEvent pointerEnter, pointerExit, pointerDown, pointerUp, pointerClick;
    LevelEvent beginDrag, drag, endDrag, drop;

    void onPointerEnter(PointerEventData&) override { pointerEnter.invoke(); }
    void onPointerExit(PointerEventData&) override { pointerExit.invoke(); }
    void onPointerDown(PointerEventData&) override { pointerDown.invoke(); }
    void onPointerUp(PointerEventData&) override { pointerUp.invoke(); }
    void onPointerClick(PointerEventData&) override { pointerClick.invoke(); }
    void onBeginDrag(PointerEventData&) override { beginDrag.invoke(); }
    void onDrag(PointerEventData&) override { drag.invoke(); }
    void onEndDrag(PointerEventData&) override { endDrag.invoke(); }
    void onDrop(PointerEventData&) override { drop.invoke(); }
};

}  // namespace dusk
