#pragma once
// The run-time record of an item. The database owns one per entry for the whole level and
// everyone else holds references, so a change (a weapon pickup's WeaponID) is seen by all.
#include "src/inventory/item_type.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/render/sprite.h"

#include <string>

class Item {
public:
    DUSK_STRUCT(Item)
    int ID = 0;
    std::string Title;
    std::string Description;
    dusk::AssetRef<dusk::Sprite> ItemSprite;
    bool Stackable = false;
    bool IsUsable = false;
    bool Combinable = false;
    bool GetItemCombine = false;
    bool CombineNoRemove = false;
    bool UseItemSwitcher = false;
    itemType ItemIdentifier = itemType::Normal;
    dusk::AssetRef<dusk::AudioClip> ItemSound;
    dusk::AssetRef<dusk::AudioClip> CombineSound;
    int MaxItemCount = 0;
    int CombineWithID = 0;
    int CombinedID = 0;
    int ItemSwitcherID = -1;
    int HealAmount = 0;
    int WeaponID = 0;

    // The reflection (level files, the inspector) needs an empty record to fill in.
    Item() = default;
    Item(int id, std::string title, std::string description, dusk::AssetRef<dusk::Sprite> itemsprite, bool stackable,
         bool isusable, bool combinable, bool itemcombine, bool combinenoremove, bool itemswitch, itemType identifier,
         dusk::AssetRef<dusk::AudioClip> itemsound, dusk::AssetRef<dusk::AudioClip> combinesnd, int maxcount,
         int idtocombine, int combinedid, int itemswitcherid, int healamount, int weaponid);
};
