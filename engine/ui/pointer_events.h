#pragma once
// Pointer events of the UI. A component receives an event by deriving from the matching
// handler interface below (besides Component). The event system finds the topmost
// ray-blocking graphic under the pointer and hands each event to the nearest object, from
// that graphic's object up through its parents, that has an active, enabled component
// implementing the handler; every such component on that object receives it, in component
// order. Enter and exit go to each object that the pointer comes onto or leaves, parents
// included.
#include "engine/core/ref.h"

#include <glm/glm.hpp>

namespace dusk {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, bottom-left origin
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    int button = 0;
    Ref<GameObject> pointerEnter;   // the raycast hit under the pointer
    Ref<GameObject> pointerPress;   // what received the press
    Ref<GameObject> pointerDrag;    // what is being dragged
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void onDrop(PointerEventData& e) = 0;
};

}  // namespace dusk
