#pragma once
// The level's item list. Each editor entry becomes one shared Item record when the level
// starts; an item's id is its position in the list.
#include "src/inventory/item.h"
#include "src/inventory/item_mapper.h"

#include "engine/core/core.h"

#include <vector>

class InventoryDatabase : public dusk::Component {
    DUSK_COMPONENT(InventoryDatabase)
public:
    std::vector<ItemMapper> ItemDatabase;
    // Filled once at start and never resized afterwards, so references into it stay valid.
    std::vector<Item> Items;

    void start() override;
    void update() override;

    // The first record carrying `id`, or null.
    Item* GetItemByID(int id);
};
