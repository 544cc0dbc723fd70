#pragma once
// One entry of the level's item list, as the level designer writes it.
#include "src/inventory/item_type.h"
#include "src/inventory/properties.h"

#include "engine/render/sprite.h"

#include <string>

struct ItemMapper {
    DUSK_STRUCT(ItemMapper)
    std::string Title;
    int ID = 0;  // kept equal to the entry's position by the database
    std::string Description;
    itemType itemIdentifier = itemType::Normal;
    dusk::AssetRef<dusk::Sprite> ItemSprite;
    bool Stackable = false;
    bool isUsable = false;
    bool Combinable = false;
    bool GetItemCombine = false;
    bool CombineNoRemove = false;
    bool UseItemSwitcher = false;
    Properties properties;
};
