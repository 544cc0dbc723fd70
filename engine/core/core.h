#pragma once
// Everything a component author needs from the engine core.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/level_event.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
