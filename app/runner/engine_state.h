#pragma once
// What `--dump engine` prints: the engine's own state, section by section. Each part of
// the engine that has state worth seeing (listener volume, screen and quality, ...) adds a
// section here, so the dump grows without the runner knowing the parts.
#include "engine/core/engine.h"
#include "engine/core/value.h"

#include <functional>
#include <string>

namespace dusk {

using EngineStateSection = std::function<Value(Engine&)>;

// A section printed under `name` in every engine dump, in the order added. A second
// section of the same name replaces the first.
void addEngineStateSection(std::string name, EngineStateSection section);
// The sections the engine's own modules provide (cursor, time, scene, preferences);
// called once by the runner.
void addBuiltInEngineStateSections();
// Every section's value, in order.
ValueMap engineState(Engine& engine);

}  // namespace dusk
