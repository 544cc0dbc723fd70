#pragma once
// Registers every component type the game and the engine's modules provide, so levels can
// name them. Static libraries drop self-registering objects; this is the one list.
namespace dusk {
void registerAllTypes();
}
