/*
 * Hands the game core's component classes to the engine, one registerComponent call each, with a
 * wider entry point that runs the config, core and input registrations in that order.
 */
#include "src/game/register_types.h"

#include "src/game/dravik_game_manager.h"
#include "src/game/item_pickup_notification.h"
#include "src/game/key_hint_manager.h"
#include "src/game/key_sprites.h"
#include "src/game/save_notification.h"
#include "src/game/save_helper.h"
#include "src/game/script_manager.h"
#include "src/game/sound_captions.h"
#include "src/config/register_types.h"
#include "src/input/register_types.h"

// A new core component needs its own line here: registerGameSpineTypes reaches the core only
// through this function.
void registerGameCoreTypes() {
    dusk::registerComponent<Dravik_GameManager>();
    dusk::registerComponent<ItemPickupNotification>();
    dusk::registerComponent<SaveNotification>();
    dusk::registerComponent<KeyHintManager>();
    // Levels may name the mouse-button sprites before any prompt has asked for one.
    EnsureKeySprites();
    dusk::registerComponent<ScriptManager>();
    dusk::registerComponent<SaveHelper>();
    dusk::registerComponent<SoundCaptions>();
}

void registerGameSpineTypes() {
    registerGameConfigTypes();
    registerGameCoreTypes();
    registerGameInputTypes();
}
