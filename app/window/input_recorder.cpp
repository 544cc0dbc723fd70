/*
 * Turns the state of an Input into a list of changes. Axes, pointer and cursor lock are compared
 * with the values kept from the previous poll and noted when they differ, while keys come from the
 * input's own down and up edges. One call per frame is expected: a skipped frame loses its key
 * edges, and a second call notes them twice.
 */
#include "app/window/input_recorder.h"

namespace dusk::window {

void InputRecorder::poll(Input& input, std::int64_t frame) {
    auto note = [&](InputEvent e) {
        e.frame = frame;
        events_.push_back(std::move(e));
    };
    for (KeyCode k : allKeyCodes()) {
        if (k == KeyCode::None) continue;
        bool down = input.getKeyDown(k), up = input.getKeyUp(k);
        if (!down && !up) continue;
        // A key pressed and let go within one frame replays as both, in that order.
        bool held = input.getKey(k);
        if (down && (!up || !held)) note({0, InputEvent::Type::KeyDown, k, {}, 0.0f, {}, 0});
        if (up) note({0, InputEvent::Type::KeyUp, k, {}, 0.0f, {}, 0});
        // Both edges with the key still held mean it was let go and pressed again, so this press
        // has to follow the release.
        if (up && down && held) note({0, InputEvent::Type::KeyDown, k, {}, 0.0f, {}, 0});
    }
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"}) {
        // The key part of Horizontal / Vertical replays from the keys themselves.
        float value = input.getAxis(axis);
        if (std::string_view(axis) == "Horizontal" || std::string_view(axis) == "Vertical") {
            // A scratch Input given just the movement keys yields their share of the axis.
            // Recording the full value would count the keys twice on replay.
            Input keysOnly;
            for (KeyCode k : {KeyCode::A, KeyCode::D, KeyCode::W, KeyCode::S, KeyCode::LeftArrow, KeyCode::RightArrow,
                              KeyCode::UpArrow, KeyCode::DownArrow})
                keysOnly.setKey(k, input.getKey(k));
            value -= keysOnly.getAxis(axis);
        }
        auto it = axes_.find(axis);
        // An axis not noted before counts as 0, so one at rest gives no event, while a return to 0
        // does.
        float before = it == axes_.end() ? 0.0f : it->second;
        if (value != before) {
            note({0, InputEvent::Type::Axis, KeyCode::None, axis, value, {}, 0});
            axes_[axis] = value;
        }
    }
    if (input.mousePosition() != pointer_) {
        pointer_ = input.mousePosition();
        note({0, InputEvent::Type::Pointer, KeyCode::None, {}, 0.0f, pointer_, 0});
    }
    bool locked = input.cursorLockState() == CursorLockMode::Locked;
    if (locked != locked_) {
        locked_ = locked;
        note({0, locked ? InputEvent::Type::CursorLocked : InputEvent::Type::CursorFree, KeyCode::None, {}, 0.0f, {}, 0});
    }
}

}  // namespace dusk::window
