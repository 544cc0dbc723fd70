#include "src/game/register_types.h"

#include "src/game/dravik_game_manager.h"
#include "src/game/save_helper.h"
#include "src/game/script_manager.h"
#include "src/input/register_types.h"

void registerGameCoreTypes() {
    dusk::registerComponent<Dravik_GameManager>();
    dusk::registerComponent<ScriptManager>();
    dusk::registerComponent<SaveHelper>();
}

void registerGameSpineTypes() {
    registerGameCoreTypes();
    registerGameInputTypes();
}
