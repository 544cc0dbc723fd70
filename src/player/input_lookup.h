#pragma once
#include "engine/core/core.h"

class InputManager;

// The key lookup a player part reads its keys from: the registry's on the part's object,
// else the one beside the game manager; null when the level has neither.
InputManager* findInputLookup(dusk::Component& self);
