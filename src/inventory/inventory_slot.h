#pragma once
// One slot of the inventory grid: selects its item on a tap, finishes a combination on the
// partner slot, and takes dropped icons (moving or swapping them).
#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_events.h"

class Inventory;
class InventoryItemData;

class InventorySlot : public dusk::Component, public dusk::PointerClickHandler, public dusk::DropHandler {
    DUSK_COMPONENT(InventorySlot)
public:
    int id = 0;
    dusk::Ref<Inventory> inventory;
    dusk::AssetRef<dusk::Sprite> defaultSprite;
    bool isCombining = false;
    bool isCombinable = false;

    void start() override;
    void update() override;
    void onPointerClick(dusk::PointerEventData& e) override;
    void onDrop(dusk::PointerEventData& e) override;

    // The icon in this slot; null while empty (an icon being destroyed no longer counts).
    InventoryItemData* icon() const;
    void Click();

private:
    void refreshCombineButton();
};
