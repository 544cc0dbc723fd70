#pragma once
// An object that is there and not on its way out: a destroyed object stays reachable until
// the end of the frame, and the holding components must not take up or keep one.
#include "engine/core/core.h"

inline bool objectAlive(const dusk::Ref<dusk::GameObject>& o) { return o && !o->destroyed(); }
