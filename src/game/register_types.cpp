#include "src/game/register_types.h"

#include "src/game/dravik_game_manager.h"
#include "src/input/register_types.h"

void registerGameCoreTypes() { dusk::registerComponent<Dravik_GameManager>(); }

void registerGameSpineTypes() {
    registerGameCoreTypes();
    registerGameInputTypes();
}
