/*
 * Handles a grid slot's look, taps and drops, judging whether it is filled by its icon child
 * alone. The per-frame update repaints the slot from the icon's selected flag and the combining
 * state, and locks icons against dragging while a combination is pending. A tap normally makes
 * this icon the only selection and sets up the label, description and buttons; while combining, it
 * passes the item to the inventory as the second partner instead. Drops rewrite slotID on the
 * icons and keep the inventory's selectedID in step.
 */
#include "src/inventory/inventory_slot.h"

#include "src/inventory/inventory.h"
#include "src/inventory/inventory_item_data.h"
#include "src/inventory/named_calls.h"

#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

void InventorySlot::start() {
    if (auto* image = gameObject().getComponent<dusk::Image>()) defaultSprite = image->sprite;
    if (!inventory) inventory = findInventory(gameObject());
}

InventoryItemData* InventorySlot::icon() const {
    for (dusk::GameObject* c : gameObject().children())
        if (!c->destroyed())
            if (auto* data = c->getComponent<InventoryItemData>()) return data;
    return nullptr;
}

void InventorySlot::update() {
    if (!inventory) return;
    auto* image = gameObject().getComponent<dusk::Image>();
    InventoryItemData* data = icon();
    if (!data) {
        if (image) {
            image->sprite = defaultSprite;
            image->color = inventory->normalColor;
        }
    } else {
        if (image) image->sprite = inventory->inventorySlotFilled;
        if (data->selected) {
            if (image) image->color = inventory->selectedColor;
            data->isDisabled = isCombining;
        } else if (!isCombining) {
            if (image) image->color = inventory->normalColor;
            data->isDisabled = false;
        } else {
            // The colour is left alone here, so a tint given from outside during a combination
            // survives this per-frame repaint.
            data->isDisabled = true;
        }
    }
    refreshCombineButton();
}

// Every slot with an inventory writes to the one shared button each frame, so isCombining has to
// be set alike on all slots; otherwise the last slot updated decides.
void InventorySlot::refreshCombineButton() {
    dusk::GameObject* button = inventory->CombineButton.get();
    if (!button) return;
    auto* selectable = button->getComponent<dusk::Selectable>();
    auto* trigger = button->getComponent<dusk::EventTrigger>();
    if (selectable) selectable->interactable = !isCombining;
    if (trigger) trigger->setEnabled(!isCombining);
    if (!isCombining) named::resetLabelColor(button);
}

void InventorySlot::onPointerClick(dusk::PointerEventData&) { Click(); }

void InventorySlot::Click() {
    if (!inventory) inventory = findInventory(gameObject());
    InventoryItemData* data = icon();
    if (!data || !data->item || !inventory) return;
    Inventory& inv = *inventory;
    // Both buttons are hidden first, so a combining tap returns with them off and a selection
    // turns back on just those that apply.
    if (inv.CombineButton) inv.CombineButton->setActive(false);
    if (inv.UseButton) inv.UseButton->setActive(false);
    if (isCombining) {
        // A tap on a slot not marked combinable does nothing while combining, so the first item
        // stays selected.
        if (isCombinable) inv.CombineWith(data->item, id);
        return;
    }
    for (int s = 0; s < static_cast<int>(inv.slots.size()); ++s) {
        if (inv.slots[s])
            if (auto* g = inv.slots[s]->getComponent<dusk::Graphic>()) g->color = inv.normalColor;
        if (auto* other = inv.iconIn(s)) other->selected = false;
    }
    if (auto* g = gameObject().getComponent<dusk::Graphic>()) g->color = inv.selectedColor;
    const Item& item = *data->item;
    if (inv.ItemLabel) inv.ItemLabel->text = item.Title;
    if (inv.ItemDescription) inv.ItemDescription->text = item.Description;
    inv.selectedID = data->slotID;
    data->selected = true;
    // The button stays hidden from above unless the inventory check on the partner's id passes;
    // only then does Combinable decide.
    if (inv.CheckItemIDInventory(item.CombineWithID) && inv.CombineButton)
        inv.CombineButton->setActive(item.Combinable);
    // An item whose switcher entry is the selected one is not offered for use again.
    const bool inHand = item.UseItemSwitcher && inv.selectedSwitcherID == item.ItemSwitcherID;
    if (inv.UseButton) inv.UseButton->setActive(item.IsUsable && !inHand);
}

void InventorySlot::onDrop(dusk::PointerEventData& e) {
    if (!inventory) inventory = findInventory(gameObject());
    if (isCombining || !inventory || !e.pointerDrag) return;
    auto* dropped = e.pointerDrag->getComponent<InventoryItemData>();
    if (!dropped) return;
    Inventory& inv = *inventory;
    InventoryItemData* here = icon();
    if (!here) {
        // Changing the number is enough for an empty slot, because the icon's onEndDrag does the
        // reparenting.
        dropped->slotID = id;
    } else if (here != dropped && dropped->slotID != id) {
        const int from = dropped->slotID;
        // Dropping the icon of slot 2 on slot 5 gives the resident icon slotID 2 and the dropped
        // one 5. The resident is not being dragged, so it has to be reparented here.
        here->slotID = from;
        if (from >= 0 && from < static_cast<int>(inv.slots.size()) && inv.slots[from]) {
            here->gameObject().setParent(inv.slots[from].get(), false);
            here->gameObject().transform().setLocalPosition(glm::vec3(0.0f));
        }
        dropped->slotID = id;
        dropped->gameObject().setParent(&gameObject(), false);
        dropped->gameObject().transform().setLocalPosition(glm::vec3(0.0f));
        // selectedID is a slot number, so it must follow the selected icon whichever side of the
        // swap it was on.
        if (here->selected) inv.selectedID = here->slotID;
    }
    if (dropped->selected) inv.selectedID = dropped->slotID;
}

void InventorySlot::reflect(dusk::Reflector<InventorySlot>& r) {
    r.field("id", &InventorySlot::id);
    r.field("inventory", &InventorySlot::inventory);
    r.field("defaultSprite", &InventorySlot::defaultSprite);
    r.field("isCombining", &InventorySlot::isCombining);
    r.field("isCombinable", &InventorySlot::isCombinable);
    r.method("Click", &InventorySlot::Click);
}
