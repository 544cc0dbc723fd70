/*
 * Builds run-time item records and registers the fields of the record, the designer's list entry
 * and its properties block with the engine's reflection. The database's start reads an entry and
 * its nested properties and flattens both into a single record through the long constructor.
 */
#include "src/inventory/item.h"

#include "src/inventory/item_mapper.h"

#include <utility>

// Six bools stand in a row, and so do six ints at the end, so two swapped arguments would still
// compile. The order has to match the call in InventoryDatabase::start. Strings and asset
// references are taken by value and moved into place.
Item::Item(int id, std::string title, std::string description, dusk::AssetRef<dusk::Sprite> itemsprite,
           bool stackable, bool isusable, bool combinable, bool itemcombine, bool combinenoremove, bool itemswitch,
           itemType identifier, dusk::AssetRef<dusk::AudioClip> itemsound, dusk::AssetRef<dusk::AudioClip> combinesnd,
           int maxcount, int idtocombine, int combinedid, int itemswitcherid, int healamount, int weaponid)
    : ID(id), Title(std::move(title)), Description(std::move(description)), ItemSprite(std::move(itemsprite)),
      Stackable(stackable), IsUsable(isusable), Combinable(combinable), GetItemCombine(itemcombine),
      CombineNoRemove(combinenoremove), UseItemSwitcher(itemswitch), ItemIdentifier(identifier),
      ItemSound(std::move(itemsound)), CombineSound(std::move(combinesnd)), MaxItemCount(maxcount),
      CombineWithID(idtocombine), CombinedID(combinedid), ItemSwitcherID(itemswitcherid), HealAmount(healamount),
      WeaponID(weaponid) {}

// The quoted names are what the reflection knows the fields by, so they need to stay put even if a
// member is renamed.
void Item::reflect(dusk::Reflector<Item>& r) {
    r.field("ID", &Item::ID);
    r.field("Title", &Item::Title);
    r.field("Description", &Item::Description);
    r.field("ItemSprite", &Item::ItemSprite);
    r.field("Stackable", &Item::Stackable);
    r.field("IsUsable", &Item::IsUsable);
    r.field("Combinable", &Item::Combinable);
    r.field("GetItemCombine", &Item::GetItemCombine);
    r.field("CombineNoRemove", &Item::CombineNoRemove);
    r.field("UseItemSwitcher", &Item::UseItemSwitcher);
    r.field("ItemIdentifier", &Item::ItemIdentifier);
    r.field("ItemSound", &Item::ItemSound);
    r.field("CombineSound", &Item::CombineSound);
    r.field("MaxItemCount", &Item::MaxItemCount);
    r.field("CombineWithID", &Item::CombineWithID);
    r.field("CombinedID", &Item::CombinedID);
    r.field("ItemSwitcherID", &Item::ItemSwitcherID);
    r.field("HealAmount", &Item::HealAmount);
    r.field("WeaponID", &Item::WeaponID);
}

// These names belong to this type alone: healAmount and weaponID start in lower case here, while
// the record built from them has HealAmount and WeaponID.
void Properties::reflect(dusk::Reflector<Properties>& r) {
    r.field("ItemSound", &Properties::ItemSound);
    r.field("CombineSound", &Properties::CombineSound);
    r.field("MaxItemCount", &Properties::MaxItemCount);
    r.field("CombineWithID", &Properties::CombineWithID);
    r.field("CombinedID", &Properties::CombinedID);
    r.field("ItemSwitcherID", &Properties::ItemSwitcherID);
    r.field("healAmount", &Properties::healAmount);
    r.field("weaponID", &Properties::weaponID);
}

void ItemMapper::reflect(dusk::Reflector<ItemMapper>& r) {
    r.field("Title", &ItemMapper::Title);
    // A value entered for ID does not last, since the database's update overwrites it with the
    // entry's position.
    r.field("ID", &ItemMapper::ID);
    r.field("Description", &ItemMapper::Description);
    r.field("itemIdentifier", &ItemMapper::itemIdentifier);
    r.field("ItemSprite", &ItemMapper::ItemSprite);
    r.field("Stackable", &ItemMapper::Stackable);
    r.field("isUsable", &ItemMapper::isUsable);
    r.field("Combinable", &ItemMapper::Combinable);
    r.field("GetItemCombine", &ItemMapper::GetItemCombine);
    r.field("CombineNoRemove", &ItemMapper::CombineNoRemove);
    r.field("UseItemSwitcher", &ItemMapper::UseItemSwitcher);
    // Registered as one nested block, so its fields sit a level below the entry's own.
    r.field("properties", &ItemMapper::properties);
}
