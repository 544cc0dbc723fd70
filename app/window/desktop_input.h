#pragma once
// The window's input source: keyboard, mouse, game controllers and the touch controls,
// merged into the engine's one Input. SDL events are queued as they arrive and applied at
// the start of the next frame, in order, so a key tapped within one frame still goes down
// and up. While the game locks the cursor the mouse is relative and hidden.
#include "app/window/touch_controls.h"
#include "engine/input/input.h"

#include <glm/glm.hpp>

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

union SDL_Event;

namespace dusk::window {

class Window;

class DesktopInput : public InputSource {
public:
    // "Mouse X" / "Mouse Y" per pixel of mouse travel, as common engines scale them.
    static constexpr float kMouseScale = 0.1f;
    // "Mouse ScrollWheel" per notch.
    static constexpr float kWheelScale = 0.1f;
    // Look-axis units per second at full tilt of the right stick.
    static constexpr float kStickLookRate = 120.0f;
    // Look-axis units per pixel dragged on the touch look pad.
    static constexpr float kTouchLookScale = 0.15f;

    // `window` may be null (tests): the screen is then the touch layout's size and the
    // cursor is not touched.
    explicit DesktopInput(Window* window = nullptr);
    ~DesktopInput() override;

    void handle(const SDL_Event& event);
    void poll(Input& input, std::int64_t frame) override;

    TouchControls& touch() { return touch_; }
    // The window is going away: stop reading it and feeding the input.
    void detach();
    // The seconds since the last poll, for the stick's look rate (tests set it).
    void setFrameSeconds(float s) { frameSeconds_ = s; }

private:
    enum Source { Keyboard, Pad, Touch, kSources };
    struct Change {
        KeyCode key;
        bool held;
    };
    void press(Source s, KeyCode k, bool held);
    glm::vec2 toPixels(float x, float y) const;
    glm::vec2 stick(int xAxis, int yAxis) const;
    float frameDelta();

    Window* window_;
    TouchControls touch_;
    std::vector<std::pair<Source, Change>> queued_;
    std::bitset<kKeyCodeLimit> held_[kSources];
    glm::vec2 mouseTravel_{0.0f};
    float wheel_ = 0.0f;
    glm::vec2 pointer_{0.0f};
    bool pointerMoved_ = false;
    // While the pointer is free (menus, the pause menu) a finger is the pointer: it presses
    // the buttons under it instead of driving the on-screen controls.
    bool pointerFree_ = false;
    std::optional<std::int64_t> pointerFinger_;
    bool releaseAll_ = false;
    bool detached_ = false;
    std::map<std::int32_t, void*> controllers_;
    std::int16_t axes_[6] = {};
    bool triggers_[2] = {};
    float frameSeconds_ = -1.0f;
    std::uint64_t lastPollTicks_ = 0;
};

}  // namespace dusk::window
