#include "src/inventory/register_types.h"

#include "src/inventory/inventory_database.h"

void registerGameInventoryTypes() { dusk::registerComponent<InventoryDatabase>(); }
