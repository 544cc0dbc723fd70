/*
 * Runs an item icon: each frame it refreshes its count text and title from the shared record, and
 * it handles being dragged. A drag lifts the icon out of its slot, follows the pointer and finally
 * puts the icon under whichever slot slotID names. The slot that receives the drop may rewrite
 * slotID before that last step, which is how a move to an empty slot takes effect.
 */
#include "src/inventory/inventory_item_data.h"

#include "src/inventory/inventory.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

#include <string>

// The widgets' own tree first (a level may keep its inventory with its HUD), then the
// inventory's usual home beside the game manager.
Inventory* findInventory(dusk::GameObject& widget) {
    if (auto* inv = widget.root().getComponent<Inventory>()) return inv;
    dusk::GameObject* manager = widget.engine().find("GAMEMANAGER");
    return manager ? manager->getComponent<Inventory>() : nullptr;
}

void InventoryItemData::start() {
    if (!inventory) inventory = findInventory(gameObject());
    gameObject().transform().setLocalPosition(glm::vec3(0.0f));
}

void InventoryItemData::RefreshAmountText() {
    dusk::GameObject* first = gameObject().child(0);
    textAmount = first ? first->getComponent<dusk::Text>() : nullptr;
    if (!item || !textAmount) return;
    // Weapons and bullets print any amount, even 0 or 1. Other kinds print from 2 upwards, go
    // blank at 1 and keep their previous text at 0.
    const bool alwaysCounted = item->ItemIdentifier == itemType::Weapon || item->ItemIdentifier == itemType::Bullets;
    if (alwaysCounted || amount > 1) textAmount->text = std::to_string(amount);
    else if (amount == 1) textAmount->text = "";
}

void InventoryItemData::update() {
    RefreshAmountText();
    if (item) itemTitle = item->Title;
}

void InventoryItemData::onDisable() {
    if (selected && inventory) inventory->Deselect(slotID);
}

namespace {
dusk::RectTransform* rectOf(dusk::GameObject& o) { return o.getComponent<dusk::RectTransform>(); }
void setBlocking(dusk::GameObject& o, bool on) {
    if (auto* group = o.getComponent<dusk::CanvasGroup>()) group->blocksRaycasts = on;
}
}  // namespace

void InventoryItemData::onBeginDrag(dusk::PointerEventData& e) {
    if (!item || isDisabled) return;
    auto* rect = rectOf(gameObject());
    // Remembers where the icon was grabbed: a press at (110, 50) on an icon at (100, 40) stores
    // (10, 10). Subtracting it on every move keeps the icon from jumping to the pointer.
    offset = rect ? e.position - rect->position() : glm::vec2(0.0f);
    // Out of its slot while dragged, so the slot beneath receives the drop.
    if (dusk::GameObject* s = gameObject().parent()) gameObject().setParent(s->parent());
    if (rect) rect->setPosition(e.position - offset);
    // The icon stays under the pointer, so it must stop catching raycasts until the drag ends.
    setBlocking(gameObject(), false);
}

void InventoryItemData::onDrag(dusk::PointerEventData& e) {
    if (!item || isDisabled) return;
    if (auto* rect = rectOf(gameObject())) rect->setPosition(e.position - offset);
}

void InventoryItemData::onEndDrag(dusk::PointerEventData&) {
    if (isDisabled) return;
    // Without a valid slot the icon keeps its current parent, but it still becomes clickable again
    // below.
    if (inventory && slotID >= 0 && slotID < static_cast<int>(inventory->slots.size()) && inventory->slots[slotID]) {
        gameObject().setParent(inventory->slots[slotID].get(), false);
        gameObject().transform().setLocalPosition(glm::vec3(0.0f));
    }
    setBlocking(gameObject(), true);
}

void InventoryItemData::reflect(dusk::Reflector<InventoryItemData>& r) {
    r.field("itemTitle", &InventoryItemData::itemTitle);
    r.field("amount", &InventoryItemData::amount);
    r.field("slotID", &InventoryItemData::slotID);
    r.field("selected", &InventoryItemData::selected);
    r.field("isDisabled", &InventoryItemData::isDisabled);
    r.field("textAmount", &InventoryItemData::textAmount);
    r.field("inventory", &InventoryItemData::inventory);
    r.field("offset", &InventoryItemData::offset);
}
