#pragma once
// The player's slot inventory on the game manager's object. Its contents live in the UI:
// a slot holds an item exactly when it has an icon child; `items` lists the records of
// the icons alongside (a non-stackable item held twice is listed twice).
#include "src/inventory/inventory_database.h"
#include "src/inventory/item.h"
#include "src/inventory/item_switcher.h"

#include "src/game/dravik_game_manager.h"

#include "engine/audio/sound_group.h"
#include "engine/core/core.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

#include <vector>

class InventorySlot;
class InventoryItemData;

class Inventory : public dusk::Component, public dusk::PointerClickHandler {
    DUSK_COMPONENT(Inventory)
public:
    dusk::Ref<InventoryDatabase> inventoryData;
    dusk::Ref<Dravik_GameManager> gameManager;
    dusk::Ref<ItemSwitcher> switcher;
    dusk::Ref<dusk::GameObject> SlotsPanel;
    dusk::Ref<dusk::GameObject> UseButton;
    dusk::Ref<dusk::GameObject> CombineButton;
    dusk::Ref<dusk::Text> ItemLabel;
    dusk::Ref<dusk::Text> ItemDescription;
    dusk::AssetRef<dusk::Sprite> inventorySlotFilled;
    dusk::Ref<dusk::GameObject> inventorySlot;
    dusk::Ref<dusk::GameObject> inventoryItem;
    int slotAmout = 0;
    int maxSlots = 16;
    int selectedID = -1;
    int selectedSwitcherID = -1;
    std::vector<Item*> items;
    std::vector<dusk::Ref<dusk::GameObject>> slots;
    dusk::Color normalColor = dusk::Color::white();
    dusk::Color selectedColor = dusk::Color::white();
    dusk::Color combineColor = dusk::Color::white();
    dusk::SoundGroup soundGroup = dusk::SoundGroup::Effects;  // of the use and combine sounds

    void start() override;
    void update() override;
    void onPointerClick(dusk::PointerEventData& e) override;

    void AddItemToSlot(int id, int amount);
    void AddSlotItem(int slotID, int id, int amount);
    void SetWeaponID(int id, int weaponID);
    void RemoveItem(int id);
    void RemoveItemAmount(int id, int amount);
    void SetItemAmount(int itemID, int amount);
    void ExpandSlots(int slotsAmount);
    bool CheckInventorySpace() const;
    bool CheckItemIDInventory(int ItemID) const;
    Item* GetItem(int itemID) const;
    int GetItemAmount(int itemID) const;
    void UseItem();
    void CombineItem();
    void CombineWith(Item* SecondItem, int id);
    // CombineWith by name: a level or the console names the second item by its id.
    void CombineWithItemID(int secondItemID, int id) { CombineWith(GetItem(secondItemID), id); }
    void Deselect(int id);

    // The slot component and icon of slot `s`; null when out of range or empty.
    InventorySlot* slot(int s) const;
    InventoryItemData* iconIn(int s) const;
    // Ids of `items`, for the inspector and the console.
    std::vector<int> itemIDs() const;
    void setItemIDs(const std::vector<int>& ids);

private:
    bool CheckItemInventory(const Item* item) const;
    int GetSlotByItem(const Item* item) const;
    int GetSlotId(int itemID) const;
    dusk::Routine WaitForRemoveAddItem(Item* item, int combinedID);
    void DeselectSelected();
    bool panelShown() const;
    void createSlot(int i);
    void createIcon(int s, Item* r, int amount);
    void removeIcon(int s, Item* r);
    void removeFromItems(const Item* r);
    void setCountText(InventoryItemData& data, int amount);
    void hideButtons();
    void tint(int s, const dusk::Color& c);
    void playAtCamera(const dusk::AssetRef<dusk::AudioClip>& clip);
};
