#pragma once
// The on-screen controls of a touch screen: a move pad at the bottom left, a look pad over
// the rest of the right half, and buttons for using, jumping, crouching, the inventory,
// pausing, firing, taking things up to look at and read, and throwing or moving what is carried. They feed the same axes and keys as the keyboard and mouse, and draw
// themselves over the HUD once the screen has been touched.
#include "app/window/render_frame.h"
#include "engine/input/key_code.h"
#include "engine/platform/screen.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dusk {
class Language;
}

namespace dusk::window {

class TouchControls {
public:
    struct Button {
        std::string label;
        KeyCode key = KeyCode::None;
        glm::vec2 centre{0.0f};  // pixels, y from the bottom
        float radius = 0.0f;
        bool held = false;
        // Instead of a key: which way the mouse wheel turns while it is held (-1 nearer).
        float wheel = 0.0f;
    };

    TouchControls();

    // Lays the controls out for a screen of this many pixels.
    void layout(glm::ivec2 screen);
    glm::ivec2 screen() const { return screen_; }

    // Fingers in pixels, y from the bottom.
    void fingerDown(std::int64_t finger, glm::vec2 at);
    void fingerMove(std::int64_t finger, glm::vec2 at);
    void fingerUp(std::int64_t finger);
    void releaseAll();

    // The move pad as Horizontal / Vertical, each -1..1.
    glm::vec2 move() const;
    // How far the look pad was dragged since the last call, in pixels (y up).
    glm::vec2 takeLook();
    bool held(KeyCode key) const;
    const std::vector<Button>& buttons() const { return buttons_; }
    // Seen a touch at all: only then are the controls drawn.
    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }

    // While a menu frees the pointer a finger presses what it lands on, so the pad and the
    // buttons do nothing there; they are not drawn then, or they would cover the menu's rows.
    void setMenuOpen(bool open) { menuOpen_ = open; }
    // Labels go through the player's language when one is given.
    void draw(gfx::Frame& frame, Language* language = nullptr) const;

    // The margins (left, bottom, right, top, in pixels) the HUD keeps free of the controls:
    // the band at the bottom the move pad and the thumb buttons take, and the band at the top
    // of the menu keys.
    glm::vec4 hudInsets() const;
    // The stretch of the bottom between the move pad and the thumb buttons, where the HUD's
    // centred lines may stay low (under the thing held, not over the middle of the view).
    Screen::BottomGap hudBottomGap() const;
    // The wheel's buttons held: -1 (nearer) .. 1 (farther), 0 when none is.
    float wheel() const;

    glm::vec2 movePadCentre() const { return padCentre_; }
    float movePadRadius() const { return padRadius_; }

private:
    float margin() const;
    enum class Role { MovePad, LookPad, Button };
    struct Finger {
        Role role;
        glm::vec2 at;
        size_t button = 0;
    };

    glm::ivec2 screen_{0};
    glm::vec2 padCentre_{0.0f};
    float padRadius_ = 0.0f;
    std::vector<Button> buttons_;
    std::map<std::int64_t, Finger> fingers_;
    glm::vec2 look_{0.0f};
    bool active_ = false;
    bool menuOpen_ = false;
};

}  // namespace dusk::window
