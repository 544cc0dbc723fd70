#pragma once
// SDL's keys, mouse buttons and game-controller buttons in the engine's key codes.
#include "engine/input/key_code.h"

#include <cstdint>
#include <vector>

namespace dusk::window {

// An SDL keycode (SDLK_*); KeyCode::None for keys the game has no code for.
KeyCode keyCodeFromSdlKey(std::int32_t sdlKeycode);
// SDL_BUTTON_LEFT, _MIDDLE, _RIGHT, X1, X2, ... → Mouse0 (left), Mouse2 (middle), Mouse1
// (right), Mouse3, Mouse4, ...
KeyCode keyCodeFromSdlMouseButton(int sdlButton);
// An SDL game-controller button: its JoystickButtonN key (the usual pad numbering: A 0,
// B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7, left stick 8, right stick 9) and the game keys
// it also presses (A jumps, B crouches, X uses, Y opens the inventory, Start pauses, ...).
std::vector<KeyCode> keyCodesFromSdlControllerButton(int sdlButton);
// What a pulled trigger presses: the right one fires (Mouse0), the left one zooms (Mouse1).
KeyCode keyCodeFromTrigger(bool right);

}  // namespace dusk::window
