/*
 * Writes input events as text in list order, each line holding the frame, a word for the change
 * and its values. replayText builds everything in memory, and writeReplayFile passes it to the
 * file layer and returns whether that worked.
 */
#include "app/window/replay_text.h"

#include "engine/platform/files.h"

#include <cstdio>

namespace dusk::window {
namespace {

std::string number(float v) {
    char buf[32];
    // Nine significant digits bring any finite float back to exactly the same value, so a replay
    // does not drift from what was played.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::string replayText(const std::vector<InputEvent>& events) {
    std::string out = "# duskhouse replay\n";
    for (auto& e : events) {
        std::string line = std::to_string(e.frame) + " ";
        switch (e.type) {
            case InputEvent::Type::KeyDown: line += "down " + keyCodeName(e.key); break;
            case InputEvent::Type::KeyUp: line += "up " + keyCodeName(e.key); break;
            // The name is quoted because some contain a space, as in: 12 axis "Mouse X" 0.5
            case InputEvent::Type::Axis: line += "axis \"" + e.axis + "\" " + number(e.value); break;
            case InputEvent::Type::CursorLocked: line += "cursor locked"; break;
            case InputEvent::Type::CursorFree: line += "cursor free"; break;
            case InputEvent::Type::Pointer: line += "pointer " + number(e.pointer.x) + " " + number(e.pointer.y); break;
            case InputEvent::Type::PointerDown:
                // Button lines carry their own position, so they do not lean on an earlier pointer
                // line.
                line += "pointer-down " + std::to_string(e.button) + " " + number(e.pointer.x) + " " + number(e.pointer.y);
                break;
            case InputEvent::Type::PointerUp:
                line += "pointer-up " + std::to_string(e.button) + " " + number(e.pointer.x) + " " + number(e.pointer.y);
                break;
        }
        out += line + "\n";
    }
    return out;
}

bool writeReplayFile(const std::filesystem::path& file, const std::vector<InputEvent>& events) {
    return files::writeText(file, replayText(events));
}

}  // namespace dusk::window
