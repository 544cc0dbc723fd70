/*
 * Turns the level designer's item entries into the run-time records that are looked up by id.
 * Starting builds one record per entry in list order, and lookups hand out pointers into that same
 * storage.
 */
#include "src/inventory/inventory_database.h"

void InventoryDatabase::start() {
    // Room for all new records is taken up front, so the appends below never move one already
    // built.
    Items.reserve(Items.size() + ItemDatabase.size());
    for (size_t i = 0; i < ItemDatabase.size(); ++i) {
        const ItemMapper& e = ItemDatabase[i];
        const Properties& p = e.properties;
        Items.emplace_back(static_cast<int>(i), e.Title, e.Description, e.ItemSprite, e.Stackable, e.isUsable,
                           e.Combinable, e.GetItemCombine, e.CombineNoRemove, e.UseItemSwitcher, e.itemIdentifier,
                           p.ItemSound, p.CombineSound, p.MaxItemCount, p.CombineWithID, p.CombinedID,
                           p.ItemSwitcherID, p.healAmount, p.weaponID);
    }
}

void InventoryDatabase::update() {
    // Keeps the ids shown in the editor list equal to the positions.
    for (size_t i = 0; i < ItemDatabase.size(); ++i) ItemDatabase[i].ID = static_cast<int>(i);
}

// The scan compares stored IDs instead of indexing, so an id that no record carries ends in null
// rather than an out-of-range read.
Item* InventoryDatabase::GetItemByID(int id) {
    for (Item& item : Items)
        if (item.ID == id) return &item;
    return nullptr;
}

void InventoryDatabase::reflect(dusk::Reflector<InventoryDatabase>& r) {
    r.field("ItemDatabase", &InventoryDatabase::ItemDatabase);
    r.field("Items", &InventoryDatabase::Items);
    r.method("GetItemByID", &InventoryDatabase::GetItemByID);
}
