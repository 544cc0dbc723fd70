#pragma once
// The UI's event system: each frame, right after input is read, it raycasts the pointer
// (engine.input().mousePosition(), screen pixels with the origin at the bottom-left) into
// the canvases and delivers enter/exit, down/up/click and begin-drag/drag/drop/end-drag
// (see pointer_events.h for who receives what) from the Mouse0 button. The topmost graphic
// is the one drawn last: higher canvas sortingOrder first, then later in the hierarchy.
// A drag begins when the pointer has moved dragThreshold pixels from the press. Nothing is
// raycast while the pointer stands still, no button changes and no object or component came,
// went or changed its active or enabled state. On release
// the order is: up, then click (when released over what was pressed and no other object
// took the drag) or else drop on what is under the pointer, then end-drag.
#include "engine/core/engine.h"
#include "engine/ui/pointer_events.h"

#include <vector>

namespace dusk {

class Graphic;
class Dropdown;

struct UiRaycastHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
};

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    float dragThreshold = 10.0f;

    // Ray-blocking graphics under a screen point, topmost first.
    std::vector<UiRaycastHit> raycastAll(glm::vec2 screenPoint) const;
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(GameObject* o) { selected_ = Ref<GameObject>(o); }
    // Whether the pointer is over a ray-blocking graphic.
    bool isPointerOverGameObject() const { return hovered_.get() != nullptr; }
    const PointerEventData& pointer() const { return data_; }

    void setExpandedDropdown(Dropdown* d);

    void beginFrame() override;

private:
    void hover(GameObject* top);
    void press(GameObject* top);
    void drag();
    void release(GameObject* top);

    Engine& engine_;
    PointerEventData data_;
    Ref<GameObject> hovered_;
    Ref<GameObject> selected_;
    Ref<GameObject> clickTarget_;
    Ref<Dropdown> expanded_;
    bool pressed_ = false;
    bool dropdownPress_ = false;
    glm::vec2 last_{0.0f};
    // What the pointer was over at the last raycast, and the scene as it was then: a still
    // pointer over an unchanged scene is over the same thing.
    Ref<GameObject> lastTop_;
    std::uint64_t raycastAt_ = 0;
    bool haveRaycast_ = false;
};

}  // namespace dusk
