#pragma once
// A pickup in the world: what it gives, how many, and what the HUD says about it. The
// interaction ray does the inventory work; this component answers the use message that
// follows by playing its sound and removing or hiding the object.
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"

#include <string>

class ItemID : public dusk::Component {
    DUSK_COMPONENT(ItemID)
public:
    enum class Type { NoInventoryItem = 0, InventoryItem = 1, WeaponItem = 2, BackpackExpand = 3 };
    enum class WeaponType { Weapon = 0, Ammo = 1 };
    enum class MessageType { None = 0, Hint = 1, Message = 2, ItemName = 3 };

    Type ItemType = Type::InventoryItem;
    WeaponType weaponType = WeaponType::Weapon;
    MessageType messageType = MessageType::None;
    std::string message;
    dusk::AssetRef<dusk::AudioClip> PickupSound;
    int Amount = 1;
    int WeaponID = 0;
    int InventoryID = 0;
    int BackpackExpand = 0;
    bool DestroyOnPickup = false;
    bool DisableOnPickup = false;

    void UseObject();
    void DisableObject(bool Disable);

private:
    void hide();
};

// Switches off what makes an object seen and hit (its renderer and collider) while it stays
// active, so its other components keep running.
void hidePickup(dusk::GameObject& object);

DUSK_ENUM(ItemID::Type, {"NoInventoryItem", ItemID::Type::NoInventoryItem},
          {"InventoryItem", ItemID::Type::InventoryItem}, {"WeaponItem", ItemID::Type::WeaponItem},
          {"BackpackExpand", ItemID::Type::BackpackExpand})
DUSK_ENUM(ItemID::WeaponType, {"Weapon", ItemID::WeaponType::Weapon}, {"Ammo", ItemID::WeaponType::Ammo})
DUSK_ENUM(ItemID::MessageType, {"None", ItemID::MessageType::None}, {"Hint", ItemID::MessageType::Hint},
          {"Message", ItemID::MessageType::Message}, {"ItemName", ItemID::MessageType::ItemName})
