/*
 * Hands the inventory component types to the engine's registry in one call, which has to run
 * before a level naming them is loaded. A new component of this folder needs both its include here
 * and a line in the function; the include is required because the template works on the complete
 * class.
 */
#include "src/inventory/register_types.h"

#include "src/inventory/active_state.h"
#include "src/inventory/battery_pickup.h"
#include "src/inventory/battery_ui.h"
#include "src/inventory/candle_item.h"
#include "src/inventory/flashlight_script.h"
#include "src/inventory/inventory.h"
#include "src/inventory/inventory_database.h"
#include "src/inventory/inventory_item_data.h"
#include "src/inventory/inventory_slot.h"
#include "src/inventory/item_id.h"
#include "src/inventory/item_switcher.h"
#include "src/inventory/lantern_item.h"
#include "src/inventory/light_clip_events.h"

void registerGameInventoryTypes() {
    dusk::registerComponent<InventoryDatabase>();
    dusk::registerComponent<Inventory>();
    dusk::registerComponent<InventorySlot>();
    dusk::registerComponent<InventoryItemData>();
    dusk::registerComponent<ItemSwitcher>();
    dusk::registerComponent<ActiveState>();
    dusk::registerComponent<ItemID>();
    dusk::registerComponent<BatteryPickup>();
    dusk::registerComponent<FlashlightScript>();
    dusk::registerComponent<CandleItem>();
    dusk::registerComponent<LanternItem>();
    dusk::registerComponent<BatteryUI>();
    dusk::registerComponent<LightClipEvents>();
}
