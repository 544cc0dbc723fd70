#pragma once
// The held item's sway sits at a fixed place below the camera object: its first child, that
// child's second child, then first child, then first child. The components that hold
// something in front of the camera (dragging, grabbing fittings, examining) switch it off
// while they hold. A level laid out differently still gets its sway: the first one found
// below the camera object.
#include "src/player/delay_effect.h"

#include "engine/core/core.h"

DelayEffect* CameraSway(const dusk::GameObject& cameraObject);
