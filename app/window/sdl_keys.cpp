/*
 * Translates what SDL reports about keys, mouse buttons, controller buttons and triggers into the
 * engine's key codes. The four functions don't call each other and share no state, so they can be
 * called in any order. Unknown keys and mouse buttons give KeyCode::None and unknown controller
 * buttons an empty list, so a caller needs no range check of its own.
 */
#include "app/window/sdl_keys.h"

#include <SDL.h>

#include <unordered_map>

namespace dusk::window {

KeyCode keyCodeFromSdlKey(std::int32_t k) {
    // SDL's printable keys use their ASCII values, as the engine's codes do.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9) || (k >= SDLK_SPACE && k <= SDLK_BACKQUOTE) ||
        k == SDLK_BACKSPACE || k == SDLK_TAB || k == SDLK_RETURN || k == SDLK_ESCAPE || k == SDLK_DELETE) {
        // The ranges also let through values that may have no key code, such as 65 to 90 between
        // SDLK_SPACE and SDLK_BACKQUOTE, so the cast value counts only if keyCodeName has a name
        // for it.
        auto code = static_cast<KeyCode>(k);
        return keyCodeName(code).empty() ? KeyCode::None : code;
    }
    // SDL sets a high bit in the keycodes of keys without a character (SDLK_F1 is 0x4000003A), so
    // these can't be cast and need a pair each. The map is built by the first call that gets this
    // far and then reused.
    static const std::unordered_map<std::int32_t, KeyCode> table = {
        {SDLK_KP_0, KeyCode::Keypad0}, {SDLK_KP_1, KeyCode::Keypad1}, {SDLK_KP_2, KeyCode::Keypad2},
        {SDLK_KP_3, KeyCode::Keypad3}, {SDLK_KP_4, KeyCode::Keypad4}, {SDLK_KP_5, KeyCode::Keypad5},
        {SDLK_KP_6, KeyCode::Keypad6}, {SDLK_KP_7, KeyCode::Keypad7}, {SDLK_KP_8, KeyCode::Keypad8},
        {SDLK_KP_9, KeyCode::Keypad9}, {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
        {SDLK_KP_DIVIDE, KeyCode::KeypadDivide}, {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
        {SDLK_KP_MINUS, KeyCode::KeypadMinus}, {SDLK_KP_PLUS, KeyCode::KeypadPlus},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
        {SDLK_UP, KeyCode::UpArrow}, {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_INSERT, KeyCode::Insert}, {SDLK_HOME, KeyCode::Home},
        {SDLK_END, KeyCode::End}, {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_F1, KeyCode::F1}, {SDLK_F2, KeyCode::F2}, {SDLK_F3, KeyCode::F3}, {SDLK_F4, KeyCode::F4},
        {SDLK_F5, KeyCode::F5}, {SDLK_F6, KeyCode::F6}, {SDLK_F7, KeyCode::F7}, {SDLK_F8, KeyCode::F8},
        {SDLK_F9, KeyCode::F9}, {SDLK_F10, KeyCode::F10}, {SDLK_F11, KeyCode::F11}, {SDLK_F12, KeyCode::F12},
        {SDLK_F13, KeyCode::F13}, {SDLK_F14, KeyCode::F14}, {SDLK_F15, KeyCode::F15},
        {SDLK_NUMLOCKCLEAR, KeyCode::Numlock}, {SDLK_CAPSLOCK, KeyCode::CapsLock},
        {SDLK_SCROLLLOCK, KeyCode::ScrollLock}, {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RALT, KeyCode::RightAlt}, {SDLK_LALT, KeyCode::LeftAlt},
        {SDLK_LGUI, KeyCode::LeftWindows}, {SDLK_RGUI, KeyCode::RightWindows}, {SDLK_MODE, KeyCode::AltGr},
        {SDLK_HELP, KeyCode::Help}, {SDLK_PRINTSCREEN, KeyCode::Print}, {SDLK_SYSREQ, KeyCode::SysReq},
        {SDLK_PAUSE, KeyCode::Pause}, {SDLK_MENU, KeyCode::Menu}, {SDLK_APPLICATION, KeyCode::Menu},
        {SDLK_CLEAR, KeyCode::Clear},
    };
    auto it = table.find(k);
    return it == table.end() ? KeyCode::None : it->second;
}

KeyCode keyCodeFromSdlMouseButton(int b) {
    // SDL counts left, middle, right as 1, 2, 3, while the engine puts right before middle, so a
    // plain offset would swap the two.
    switch (b) {
        case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
        default: break;
    }
    // X1 (4) gives Mouse3, X2 (5) Mouse4, and 7 is the last one accepted. The codes from Mouse3 on
    // must stay consecutive in KeyCode.
    if (b >= SDL_BUTTON_X1 && b <= SDL_BUTTON_X1 + 3)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse3) + (b - SDL_BUTTON_X1));
    return KeyCode::None;
}

std::vector<KeyCode> keyCodesFromSdlControllerButton(int b) {
    // Needs the joystick codes to be consecutive up to JoystickButton0 + 14.
    auto joy = [](int n) { return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + n); };
    // SDL numbers its buttons differently, with the left shoulder as 9 where the pad numbering has
    // 4, so `b` can't be used as the offset. The joystick code comes first in each list. Y and
    // Back both press Tab, so that key alone doesn't tell which button was used.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return {joy(0), KeyCode::Space};
        case SDL_CONTROLLER_BUTTON_B: return {joy(1), KeyCode::LeftControl};
        case SDL_CONTROLLER_BUTTON_X: return {joy(2), KeyCode::E};
        case SDL_CONTROLLER_BUTTON_Y: return {joy(3), KeyCode::Tab};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return {joy(4), KeyCode::Q};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return {joy(5), KeyCode::R};
        case SDL_CONTROLLER_BUTTON_BACK: return {joy(6), KeyCode::Tab};
        case SDL_CONTROLLER_BUTTON_START: return {joy(7), KeyCode::Escape};
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return {joy(8), KeyCode::LeftShift};
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return {joy(9), KeyCode::F};
        case SDL_CONTROLLER_BUTTON_GUIDE: return {joy(10)};
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return {joy(11), KeyCode::UpArrow};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return {joy(12), KeyCode::DownArrow};
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return {joy(13), KeyCode::LeftArrow};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return {joy(14), KeyCode::RightArrow};
        default: return {};
    }
}

// Only the side is passed in, so the caller decides how far a trigger must move to count as
// pulled.
KeyCode keyCodeFromTrigger(bool right) { return right ? KeyCode::Mouse0 : KeyCode::Mouse1; }

}  // namespace dusk::window
