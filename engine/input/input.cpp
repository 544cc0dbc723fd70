/*
 * Gathers key, axis and pointer changes into one state that is queried during the frame.
 * beginFrame clears what lasts a single frame and then polls the sources, which feed changes back
 * through setKey, setAxis and the like. ScriptedInput is such a source: it keeps events ordered by
 * frame and plays those that have come due.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace dusk {

Input::Input() {
    for (auto a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"}) defineAxis(a);
}

KeyCode Input::parseKeyName(std::string_view keyName) {
    if (auto k = keyCodeFromKeyName(keyName)) return *k;
    throw std::invalid_argument("Input Key named: " + std::string(keyName) + " is unknown");
}

float Input::keyAxis(KeyCode plus, KeyCode plus2, KeyCode minus, KeyCode minus2) const {
    // Either key of a pair counts once and opposite directions cancel: D with RightArrow gives 1,
    // D with A gives 0.
    float v = 0.0f;
    if (getKey(plus) || getKey(plus2)) v += 1.0f;
    if (getKey(minus) || getKey(minus2)) v -= 1.0f;
    return v;
}

float Input::getAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    if (it == axes_.end()) throw std::invalid_argument("Input Axis " + std::string(axis) + " is not setup.");
    float v = it->second;
    if (auto added = frameAxes_.find(axis); added != frameAxes_.end()) v += added->second;
    if (axis == "Horizontal") v += keyAxis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
    else if (axis == "Vertical") v += keyAxis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
    else return v;
    // Only Horizontal and Vertical reach the clamp: an axis at 0.5 with D held sums to 1.5 and
    // reads as 1. Other axes return unclamped above.
    return std::clamp(v, -1.0f, 1.0f);
}

void Input::setKey(KeyCode k, bool held) {
    if (!valid(k)) return;
    size_t i = idx(k);
    // Edges are recorded only on a change, so repeating a state adds none. A press and a release
    // within one frame leave both edges set and the key not held.
    if (held && !held_[i]) down_[i] = true;
    if (!held && held_[i]) up_[i] = true;
    held_[i] = held;
}

void Input::setAxis(std::string_view axis, float value) {
    auto it = axes_.find(axis);
    if (it == axes_.end()) axes_.emplace(std::string(axis), value);
    else it->second = value;
}

void Input::addAxis(std::string_view axis, float delta) {
    // getAxis throws when axes_ lacks the name, so the axis must exist there even if only added
    // values feed it.
    defineAxis(axis);
    auto it = frameAxes_.find(axis);
    if (it == frameAxes_.end()) frameAxes_.emplace(std::string(axis), delta);
    else it->second += delta;
}

void Input::releaseAll() {
    // Must run before held_ is reset, so that each held key still gets its went-up edge.
    for (size_t i = 0; i < held_.size(); ++i)
        if (held_[i]) up_[i] = true;
    held_.reset();
    for (auto& [k, v] : axes_) v = 0.0f;
    frameAxes_.clear();
}

void Input::beginFrame(std::int64_t frame) {
    // Clearing must precede polling, or the edges the sources set for this frame would be lost.
    // held_ stays, since a key is held until it is released.
    down_.reset();
    up_.reset();
    frameAxes_.clear();
    for (auto& s : sources_) s->poll(*this, frame);
}

ScriptedInput::ScriptedInput(std::vector<InputEvent> events) {
    for (auto& e : events) add(std::move(e));
}

void ScriptedInput::add(InputEvent e) {
    // upper_bound lands after events of the same frame, so they play in the order they were added.
    auto pos = std::upper_bound(events_.begin(), events_.end(), e.frame,
                                [](std::int64_t f, const InputEvent& x) { return f < x.frame; });
    events_.insert(pos, std::move(e));
}

void ScriptedInput::keyDown(std::int64_t frame, KeyCode k) { add(InputEvent::keyDown(frame, k)); }

void ScriptedInput::keyUp(std::int64_t frame, KeyCode k) { add(InputEvent::keyUp(frame, k)); }

void ScriptedInput::tap(std::int64_t frame, KeyCode k, std::int64_t frames) {
    keyDown(frame, k);
    // At least one frame apart: a tap of 0 frames at frame 10 still releases at 11, so getKey can
    // see the key held in between.
    keyUp(frame + std::max<std::int64_t>(frames, 1), k);
}

void ScriptedInput::axis(std::int64_t frame, std::string name, float value) {
    add(InputEvent::axisValue(frame, std::move(name), value));
}

void ScriptedInput::poll(Input& input, std::int64_t frame) {
    // Anything stamped at or before this frame is due, so events of skipped frames are caught up
    // on in order.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const InputEvent& e = events_[next_++];
        switch (e.type) {
            case InputEvent::Type::KeyDown: input.setKey(e.key, true); break;
            case InputEvent::Type::KeyUp: input.setKey(e.key, false); break;
            case InputEvent::Type::Axis: input.setAxis(e.axis, e.value); break;
            case InputEvent::Type::CursorLocked:
                input.setCursorLockState(CursorLockMode::Locked);
                input.setCursorVisible(false);
                break;
            case InputEvent::Type::CursorFree:
                input.setCursorLockState(CursorLockMode::None);
                input.setCursorVisible(true);
                break;
            case InputEvent::Type::Pointer: input.setPointer(e.pointer); break;
            case InputEvent::Type::PointerDown:
                input.setPointer(e.pointer);
                input.setKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button), true);
                break;
            case InputEvent::Type::PointerUp:
                input.setPointer(e.pointer);
                input.setKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button), false);
                break;
        }
    }
}

}  // namespace dusk
