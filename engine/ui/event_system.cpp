/*
 * Turns the mouse state into pointer events once a frame. beginFrame updates the shared event
 * data, raycasts if needed, then handles press, drag, release and hover in that order, all with
 * the same top object. While a dropdown is expanded, a press and its release bypass that path and
 * go to the dropdown.
 */
#include "engine/ui/event_system.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

#include <algorithm>

namespace dusk {

namespace {

bool handles(const Component& c) { return c.isActiveAndEnabled(); }

// The nearest object from `o` upwards with a live component implementing H.
template <class H>
GameObject* handlerOf(GameObject* o) {
    for (; o; o = o->parent()) {
        // An inactive object is passed over, but the search goes on to its parents.
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (!c->destroyed() && handles(*c) && dynamic_cast<H*>(c.get())) return o;
    }
    return nullptr;
}

// Runs `f` on every live component of `o` implementing H; a handler may destroy things.
template <class H, class F>
void execute(Engine& engine, GameObject* o, F&& f) {
    if (!o || o->destroyed()) return;
    // A copy of the list, since a handler may add or remove components during the loop. The test
    // below runs before each call because an earlier handler may have destroyed or disabled a
    // later component.
    auto comps = o->components();
    for (auto& c : comps) {
        if (c->destroyed() || !handles(*c)) continue;
        if (H* h = dynamic_cast<H*>(c.get())) engine.guarded(*c, "a pointer event", [&] { f(*h); });
    }
}

std::vector<GameObject*> chain(GameObject* o) {
    std::vector<GameObject*> out;
    for (; o; o = o->parent()) out.push_back(o);
    return out;
}

}  // namespace

std::vector<UiRaycastHit> EventSystem::raycastAll(glm::vec2 p) const {
    std::vector<UiRaycastHit> out;
    auto drawn = graphicsInDrawOrder(engine_);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !groupsBlockRaycasts(g->gameObject())) continue;
        if (g->screenRect().contains(p)) out.push_back({&g->gameObject(), g});
    }
    return out;
}

void EventSystem::setExpandedDropdown(Dropdown* d) {
    expanded_ = Ref<Dropdown>(d);
    // Makes the next beginFrame raycast even if the pointer stays still.
    haveRaycast_ = false;
}

void EventSystem::beginFrame() {
    const Input& in = engine_.input();
    glm::vec2 pos = in.mousePosition();
    data_.delta = pos - last_;
    data_.position = pos;
    // A held button also rules out reuse, so a raycast runs on each frame of a press.
    const bool still = haveRaycast_ && data_.delta == glm::vec2(0.0f) && !pressed_ && !in.getKeyDown(KeyCode::Mouse0) &&
                       !in.getKeyUp(KeyCode::Mouse0) && raycastAt_ == engine_.sceneChanges();
    last_ = pos;
    GameObject* top = lastTop_.get();
    if (!still) {
        auto hits = raycastAll(pos);
        top = hits.empty() ? nullptr : hits.front().object;
        lastTop_ = Ref<GameObject>(top);
        // Read before the handlers run, so a scene change they cause leads to a new raycast next
        // frame.
        raycastAt_ = engine_.sceneChanges();
        haveRaycast_ = true;
    }
    data_.pointerEnter = Ref<GameObject>(top);

    if (in.getKeyDown(KeyCode::Mouse0)) {
        // The list acts on release, not here. The click that opens it is delivered inside
        // release(), with dropdownPress_ still false, so that same click can't also pick an
        // option.
        if (expanded_) dropdownPress_ = true;
        else press(top);
    }
    // Runs before the release, so movement in the button-up frame still counts towards the drag.
    if (pressed_) drag();
    if (in.getKeyUp(KeyCode::Mouse0)) {
        if (dropdownPress_) {
            dropdownPress_ = false;
            if (Dropdown* d = expanded_.get()) d->expandedClick(pos);
        } else if (pressed_) {
            release(top);
        }
    }
    hover(top);
}

void EventSystem::hover(GameObject* top) {
    GameObject* old = hovered_.get();
    if (old == top) return;
    // Ancestors found in both chains get neither event: going from one child of a panel to its
    // sibling leaves the panel entered. Exits run from the innermost object outwards, enters from
    // the outermost inwards.
    auto before = chain(old), after = chain(top);
    hovered_ = Ref<GameObject>(top);
    for (GameObject* o : before)
        if (std::find(after.begin(), after.end(), o) == after.end())
            execute<PointerExitHandler>(engine_, o, [&](PointerExitHandler& h) { h.onPointerExit(data_); });
    for (auto it = after.rbegin(); it != after.rend(); ++it)
        if (std::find(before.begin(), before.end(), *it) == before.end())
            execute<PointerEnterHandler>(engine_, *it, [&](PointerEnterHandler& h) { h.onPointerEnter(data_); });
}

void EventSystem::press(GameObject* top) {
    pressed_ = true;
    data_.pressPosition = data_.position;
    data_.dragging = false;
    data_.eligibleForClick = true;
    GameObject* down = handlerOf<PointerDownHandler>(top);
    GameObject* click = handlerOf<PointerClickHandler>(top);
    // If nothing handles the down, the click handler's object stands in, so the up event still has
    // a receiver.
    data_.pointerPress = Ref<GameObject>(down ? down : click);
    clickTarget_ = Ref<GameObject>(click);
    data_.pointerDrag = Ref<GameObject>(handlerOf<DragHandler>(top));

    GameObject* sel = nullptr;
    for (GameObject* o = top; o && !sel; o = o->parent())
        if (auto* s = o->getComponent<Selectable>(); s && s->isInteractable()) sel = o;
    // Set before the down handlers run, so they see the new selection. A press with no
    // interactable Selectable above it clears the selection.
    selected_ = Ref<GameObject>(sel);

    execute<PointerDownHandler>(engine_, down, [&](PointerDownHandler& h) { h.onPointerDown(data_); });
}

void EventSystem::drag() {
    GameObject* dragged = data_.pointerDrag.get();
    if (!dragged) return;
    if (!data_.dragging && glm::length(data_.position - data_.pressPosition) >= dragThreshold) {
        execute<BeginDragHandler>(engine_, dragged, [&](BeginDragHandler& h) { h.onBeginDrag(data_); });
        // Set after the begin-drag handlers, which therefore still see dragging as false.
        data_.dragging = true;
        GameObject* pressedOn = data_.pointerPress.get();
        // Another object took the drag, so the pressed one gets its up now and loses the click. If
        // both are the same object, the click stays possible.
        if (pressedOn && pressedOn != data_.pointerDrag.get()) {
            execute<PointerUpHandler>(engine_, pressedOn, [&](PointerUpHandler& h) { h.onPointerUp(data_); });
            data_.eligibleForClick = false;
            data_.pointerPress.reset();
        }
        // The first onDrag waits for a later frame with movement.
        return;
    }
    if (data_.dragging && data_.delta != glm::vec2(0.0f))
        execute<DragHandler>(engine_, data_.pointerDrag.get(), [&](DragHandler& h) { h.onDrag(data_); });
}

void EventSystem::release(GameObject* top) {
    pressed_ = false;
    GameObject* pressedOn = data_.pointerPress.get();
    execute<PointerUpHandler>(engine_, pressedOn, [&](PointerUpHandler& h) { h.onPointerUp(data_); });
    // Looked up again at the release point, because a click needs the same handler object at press
    // and release.
    GameObject* click = handlerOf<PointerClickHandler>(top);
    if (data_.eligibleForClick && click && click == clickTarget_.get()) {
        ++data_.clickCount;
        execute<PointerClickHandler>(engine_, click, [&](PointerClickHandler& h) { h.onPointerClick(data_); });
    } else if (data_.dragging && data_.pointerDrag) {
        execute<DropHandler>(engine_, handlerOf<DropHandler>(top), [&](DropHandler& h) { h.onDrop(data_); });
    }
    if (data_.dragging)
        execute<EndDragHandler>(engine_, data_.pointerDrag.get(), [&](EndDragHandler& h) { h.onEndDrag(data_); });
    // Cleared after the handlers, so that drop and end-drag can still read what was dragged.
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress.reset();
    data_.pointerDrag.reset();
    clickTarget_.reset();
}

}  // namespace dusk
