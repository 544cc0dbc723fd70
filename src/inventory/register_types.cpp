#include "src/inventory/register_types.h"

#include "src/inventory/active_state.h"
#include "src/inventory/battery_pickup.h"
#include "src/inventory/inventory.h"
#include "src/inventory/inventory_database.h"
#include "src/inventory/inventory_item_data.h"
#include "src/inventory/inventory_slot.h"
#include "src/inventory/item_id.h"
#include "src/inventory/item_switcher.h"

void registerGameInventoryTypes() {
    dusk::registerComponent<InventoryDatabase>();
    dusk::registerComponent<Inventory>();
    dusk::registerComponent<InventorySlot>();
    dusk::registerComponent<InventoryItemData>();
    dusk::registerComponent<ItemSwitcher>();
    dusk::registerComponent<ActiveState>();
    dusk::registerComponent<ItemID>();
    dusk::registerComponent<BatteryPickup>();
}
