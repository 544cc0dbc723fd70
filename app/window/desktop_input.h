#pragma once
// The window's input source: keyboard, mouse, game controllers and the touch controls,
// merged into the engine's one Input. SDL events are queued as they arrive and applied at
// the start of the next frame, in order; a key or button tapped within one frame goes down
// in that frame and up in the next, so a slow frame never swallows a press. Axes are added
// for one frame on top of what other sources (a replay) hold. While the game locks the
// cursor the mouse is relative and hidden.
#include "app/window/touch_controls.h"
#include "engine/input/input.h"
#include "engine/platform/rumble.h"

#include <glm/glm.hpp>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

union SDL_Event;

namespace dusk::window {

class Window;

class DesktopInput : public InputSource {
public:
    // The look turns (axis × Sensitivity / 30 × field of view) degrees. Per pixel of mouse
    // travel, 0.005 makes the default Sensitivity 15 at a 60° view 0.15° a pixel, as in
    // other first-person games on the desktop; Sensitivity 3 (0.03°) suits a fast
    // high-resolution mouse, 50 (0.5°) a slow one.
    static constexpr float kMouseScale = 0.005f;
    // "Mouse ScrollWheel" per notch.
    static constexpr float kWheelScale = 0.1f;
    // "Mouse ScrollWheel" per second while a finger rests on a touch screen's nearer or
    // farther button: five notches a second, smooth where the mouse's come in steps.
    static constexpr float kTouchWheelRate = 0.5f;
    // Look-axis units per second at full tilt of the right stick: 180° a second at the
    // default sensitivity.
    static constexpr float kStickLookRate = 6.0f;
    // Look-axis units per pixel dragged on the touch look pad: 0.3° a pixel by default, so
    // a swipe across half a phone screen turns about all the way round.
    static constexpr float kTouchLookScale = 0.01f;

    // `window` may be null (tests): the screen is then the touch layout's size and the
    // cursor is not touched.
    explicit DesktopInput(Window* window = nullptr);
    ~DesktopInput() override;

    void handle(const SDL_Event& event);
    void poll(Input& input, std::int64_t frame) override;

    TouchControls& touch() { return touch_; }
    // Shakes every connected controller that has motors; one without them stays still.
    void rumble(const RumbleRequest& request);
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
    // Releases held back from the last frame because the press came in the same frame.
    std::vector<std::pair<Source, Change>> heldOver_;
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

// Hands the game's rumble requests to the window's controllers for as long as the input
// source lives; a request after it is gone goes nowhere.
void sendRumbleTo(Rumble& rumble, std::weak_ptr<DesktopInput> input);

}  // namespace dusk::window
