#pragma once
// An item icon inside a slot: the shared record, how many units this slot holds, and which
// slot it belongs to. It keeps its count text current and can be dragged between slots.
#include "src/inventory/item.h"

#include "engine/core/core.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

#include <glm/glm.hpp>

#include <string>

class Inventory;

class InventoryItemData : public dusk::Component,
                          public dusk::BeginDragHandler,
                          public dusk::DragHandler,
                          public dusk::EndDragHandler {
    DUSK_COMPONENT(InventoryItemData)
public:
    Item* item = nullptr;  // owned by the item database
    std::string itemTitle;
    int amount = 0;
    int slotID = 0;
    bool selected = false;
    bool isDisabled = false;
    dusk::Ref<dusk::Text> textAmount;
    dusk::Ref<Inventory> inventory;
    glm::vec2 offset{0.0f};

    void start() override;
    void update() override;
    void onDisable() override;
    void onBeginDrag(dusk::PointerEventData& e) override;
    void onDrag(dusk::PointerEventData& e) override;
    void onEndDrag(dusk::PointerEventData& e) override;

    // The count text as it should read now ("" for a single unit of most kinds).
    void RefreshAmountText();
    int itemID() const { return item ? item->ID : -1; }
};

// The inventory of an inventory widget: in its own UI tree, or beside the game manager.
Inventory* findInventory(dusk::GameObject& widget);
