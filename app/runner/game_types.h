#pragma once
// Registers every component type the game and the engine's modules provide, so levels can
// name them. Static libraries drop self-registering objects; this is the one list.
#include <string_view>

namespace dusk {
class Engine;
class GameObject;

void registerAllTypes();

// The objects the game makes when they are first used rather than placing them in a level
// (the phone bridge's "AndroidObj"): made now when `path` names one, else null. A designer's
// --call can then reach them from the first frame, as the phone's messages can.
GameObject* makeObjectOnFirstUse(Engine& engine, std::string_view path);
}
