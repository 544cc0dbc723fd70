#pragma once
// Records what was played: after the window's input has been applied each frame, the
// changes of keys, axes, pointer and cursor are kept as frame-stamped input events, the
// form replays are played back from.
#include "engine/input/input.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dusk::window {

class InputRecorder : public InputSource {
public:
    void poll(Input& input, std::int64_t frame) override;
    const std::vector<InputEvent>& events() const { return events_; }

private:
    std::vector<InputEvent> events_;
    std::map<std::string, float, std::less<>> axes_;
    glm::vec2 pointer_{0.0f};
    bool locked_ = false;
};

}  // namespace dusk::window
