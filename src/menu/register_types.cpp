/*
 * Registers the menu's component types with the engine, one call for each.
 */
#include "src/menu/register_types.h"

#include "src/menu/cursor.h"
#include "src/menu/enter.h"
#include "src/menu/level_loader.h"
#include "src/menu/manager.h"
#include "src/menu/manager_time.h"
#include "src/menu/menu_events.h"
#include "src/menu/menu_navigation.h"
#include "src/menu/scene_loader.h"
#include "src/menu/scene_manger.h"
#include "src/menu/show_while_locked.h"
#include "src/menu/time_waiting.h"

// loaderClass has no line: it is a DUSK_STRUCT held in SceneLoader's list, not a component. A menu
// component added later needs its include above and its line here.
void registerGameMenuTypes() {
    dusk::registerComponent<SceneLoader>();
    dusk::registerComponent<LevelLoader>();
    dusk::registerComponent<Enter>();
    dusk::registerComponent<SceneManger>();
    dusk::registerComponent<timeWaiting>();
    dusk::registerComponent<cursor>();
    dusk::registerComponent<Manager>();
    dusk::registerComponent<ManagerTime>();
    dusk::registerComponent<MenuEvents>();
    dusk::registerComponent<MenuNavigation>();
    dusk::registerComponent<ShowWhileLocked>();
}
