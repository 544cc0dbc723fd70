/*
 * Keeps the player's items in a row of slots and carries out using, combining and dropping them.
 * What is held is recorded twice: items lists one Item pointer per icon, while the icon in a slot
 * holds the amount, so adding and removing must change both together. Presence checks read the
 * list, amounts and positions come from the icons, and the database supplies the Item for an id.
 * Using or combining starts from selectedID, the slot picked in the panel, and hands over to the
 * item switcher, the health component or the flashlight. update finds the switcher and ends
 * combine mode whenever the panel is closed.
 */
#include "src/inventory/inventory.h"

#include "src/inventory/inventory_item_data.h"
#include "src/inventory/inventory_slot.h"
#include "src/inventory/named_calls.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

#include <algorithm>
#include <string>

void Inventory::start() {
    inventoryData = gameObject().getComponent<InventoryDatabase>();
    gameManager = gameObject().getComponent<Dravik_GameManager>();
    // Slots are made in rising order because a slot's id has to equal its index in slots; the
    // selection and the icons' slotID rely on that.
    for (int i = 0; i < slotAmout; ++i) createSlot(i);
    if (ItemLabel) ItemLabel->text = "";
    if (ItemDescription) ItemDescription->text = "";
    selectedID = -1;
}

void Inventory::createSlot(int i) {
    if (!inventorySlot) return;
    dusk::GameObject& s = engine().instantiate(*inventorySlot, SlotsPanel.get());
    s.setActive(true);
    slots.emplace_back(&s);
    if (auto* slotComponent = s.getComponent<InventorySlot>()) {
        slotComponent->id = i;
        slotComponent->inventory = this;
    }
}

bool Inventory::panelShown() const {
    return gameManager && gameManager->TabButtonPanel && gameManager->TabButtonPanel->activeSelf();
}

void Inventory::update() {
    if (!switcher) {
        // The field is looked up by name and checked to exist first. The search repeats each frame
        // until a switcher is found; its current item is copied from the following frame on.
        if (gameManager && gameManager->scriptManager &&
            gameManager->scriptManager->typeInfo().findField("itemSwitcher")) {
            dusk::Value v = dusk::getField(*gameManager->scriptManager, "itemSwitcher");
            if (v.isComponent()) switcher = dynamic_cast<ItemSwitcher*>(v.asComponent());
        }
    } else {
        selectedSwitcherID = switcher->currentItem;
    }
    if (panelShown()) return;
    // Closing the panel ends any combine mode.
    hideButtons();
    for (int s = 0; s < static_cast<int>(slots.size()); ++s)
        if (auto* sc = slot(s)) sc->isCombining = sc->isCombinable = false;
}

// Gives null for an index out of range, so selectedID can be passed in while it is -1 for no
// selection.
InventorySlot* Inventory::slot(int s) const {
    if (s < 0 || s >= static_cast<int>(slots.size()) || !slots[s]) return nullptr;
    return slots[s]->getComponent<InventorySlot>();
}

// Null means either an empty slot or no slot at all, which is why the searches for a free place
// also test slot(s).
InventoryItemData* Inventory::iconIn(int s) const {
    auto* sc = slot(s);
    return sc ? sc->icon() : nullptr;
}

// ---- adding -----------------------------------------------------------------------------

void Inventory::createIcon(int s, Item* r, int amount) {
    // s is used as an index unchecked, so callers must pass one within slots. The list entry is
    // added only once the template and slot are known to exist, which keeps the list from naming
    // an item that got no icon.
    if (!inventoryItem || !slots[s]) return;
    items.push_back(r);
    dusk::GameObject& icon = engine().instantiate(*inventoryItem, slots[s].get());
    icon.setActive(true);
    icon.setName(r->Title);
    if (auto* data = icon.getComponent<InventoryItemData>()) {
        data->item = r;
        data->amount = amount;
        data->slotID = s;
        data->inventory = this;
    }
    if (auto* image = icon.getComponent<dusk::Image>()) image->sprite = r->ItemSprite;
}

// Adds to an existing stack or else fills the lowest free slot with the whole amount. The test for
// a free slot comes first and applies to stacks too. With 3 units in slot 2, adding 2 of a
// stackable item makes that icon 5, and items still has one entry for it.
void Inventory::AddItemToSlot(int id, int amount) {
    Item* r = inventoryData ? inventoryData->GetItemByID(id) : nullptr;
    if (!r || !CheckInventorySpace()) return;
    if (r->Stackable && CheckItemInventory(r)) {
        int s = GetSlotByItem(r);
        // An item that is listed but has no icon gives -1 and falls through to a new icon below.
        if (s != -1) {
            // No limit here: the carry limit is the pickup's to check.
            iconIn(s)->amount += amount;
            return;
        }
    }
    for (int s = 0; s < static_cast<int>(slots.size()); ++s)
        if (slot(s) && !iconIn(s)) {
            createIcon(s, r, amount);
            return;
        }
}

// Places an item in a given slot rather than the first free one. It does not merge with a stack
// already held, and a slot outside the range is ignored.
void Inventory::AddSlotItem(int slotID, int id, int amount) {
    Item* r = inventoryData ? inventoryData->GetItemByID(id) : nullptr;
    if (!r || !CheckInventorySpace()) return;
    if (slotID >= 0 && slotID < static_cast<int>(slots.size())) createIcon(slotID, r, amount);
}

void Inventory::SetWeaponID(int id, int weaponID) {
    // Writes to the database's entry, so the change shows wherever that Item is used, not just in
    // one slot.
    if (Item* r = inventoryData ? inventoryData->GetItemByID(id) : nullptr) r->WeaponID = weaponID;
}

// ---- removing ---------------------------------------------------------------------------

void Inventory::removeFromItems(const Item* r) {
    // Erases only the first match: with two of a non-stackable item held, removing one leaves the
    // other's entry in place.
    auto it = std::find(items.begin(), items.end(), r);
    if (it != items.end()) items.erase(it);
}

void Inventory::removeIcon(int s, Item* r) {
    // With s at -1 there is no icon to destroy, yet the list entry still goes.
    if (auto* data = iconIn(s)) engine().destroy(data->gameObject());
    removeFromItems(r);
}

void Inventory::setCountText(InventoryItemData& data, int amount) {
    // The count is the text on the icon's first child; an icon without one simply shows no number.
    if (data.gameObject().child(0))
        if (auto* t = data.gameObject().child(0)->getComponent<dusk::Text>()) t->text = std::to_string(amount);
}

// Takes one unit off a stack, or the whole icon of a non-stackable item. A stack of 3 shows 2
// after one call, no number at all after the next, since a single unit is shown without a count,
// and is removed by the third.
void Inventory::RemoveItem(int id) {
    Item* r = inventoryData ? inventoryData->GetItemByID(id) : nullptr;
    if (!r || !CheckItemInventory(r)) return;
    int s = GetSlotByItem(r);
    if (!r->Stackable) {
        removeIcon(s, r);
        return;
    }
    InventoryItemData* data = iconIn(s);
    if (!data) return;
    data->amount -= 1;
    setCountText(*data, data->amount);
    if (data->amount == 0) removeIcon(s, r);
    else if (data->amount == 1 && data->gameObject().child(0))
        if (auto* t = data->gameObject().child(0)->getComponent<dusk::Text>()) t->text = "";
}

// Takes several units off the first icon of the item, whether or not it stacks. Removing 12 from
// 10 leaves -2, which counts as used up and removes the icon.
void Inventory::RemoveItemAmount(int id, int amount) {
    Item* r = inventoryData ? inventoryData->GetItemByID(id) : nullptr;
    if (!r || !CheckItemInventory(r)) return;
    int s = GetSlotByItem(r);
    InventoryItemData* data = iconIn(s);
    if (!data) return;
    data->amount -= amount;
    setCountText(*data, data->amount);
    // A weapon keeps its slot with an empty magazine.
    if (data->amount <= 0 && r->ItemIdentifier != itemType::Weapon) removeIcon(s, r);
}

// Overwrites the amount on each icon with this id. Neither the shown number nor the items list is
// touched, and an amount of 0 does not remove the icon.
void Inventory::SetItemAmount(int itemID, int amount) {
    for (int s = 0; s < static_cast<int>(slots.size()); ++s)
        if (auto* data = iconIn(s); data && data->itemID() == itemID) data->amount = amount;
}

void Inventory::ExpandSlots(int slotsAmount) {
    // All or nothing: with 8 slots and a maximum of 12, adding 4 creates slots 8 to 11, while
    // adding 5 gives only the warning.
    const int n = slotAmout + slotsAmount;
    if (n > maxSlots) {
        named::warning(gameManager.get(), "Cannot carry more backpacks");
        return;
    }
    for (int i = slotAmout; i < n; ++i) createSlot(i);
    slotAmout = n;
}

// ---- queries ----------------------------------------------------------------------------

bool Inventory::CheckInventorySpace() const {
    for (int s = 0; s < static_cast<int>(slots.size()); ++s)
        if (slot(s) && !iconIn(s)) return true;
    return false;
}

bool Inventory::CheckItemInventory(const Item* item) const { return item && CheckItemIDInventory(item->ID); }

// Looks at the items list, not at the slots, so it can say yes where GetItemAmount finds no icon
// and returns -1.
bool Inventory::CheckItemIDInventory(int ItemID) const {
    return std::any_of(items.begin(), items.end(), [&](const Item* r) { return r->ID == ItemID; });
}

// Matches the Item pointer stored in the icon, where GetSlotId below compares ids. Both return the
// lowest matching slot, or -1.
int Inventory::GetSlotByItem(const Item* item) const {
    for (int s = 0; s < static_cast<int>(slots.size()); ++s)
        if (auto* data = iconIn(s); data && data->item == item) return s;
    return -1;
}

int Inventory::GetSlotId(int itemID) const {
    for (int s = 0; s < static_cast<int>(slots.size()); ++s)
        if (auto* data = iconIn(s); data && data->itemID() == itemID) return s;
    return -1;
}

Item* Inventory::GetItem(int itemID) const {
    // The id is used as a position in the database list, so this finds the right entry only where
    // ids equal positions. The pointer leads into that vector and is good only as long as the
    // vector is not reallocated.
    if (!inventoryData || itemID < 0 || itemID >= static_cast<int>(inventoryData->Items.size())) return nullptr;
    return &inventoryData->Items[itemID];
}

int Inventory::GetItemAmount(int itemID) const {
    int s = GetSlotId(itemID);
    return s == -1 ? -1 : iconIn(s)->amount;
}

std::vector<int> Inventory::itemIDs() const {
    std::vector<int> ids;
    for (const Item* r : items) ids.push_back(r->ID);
    return ids;
}

// Rebuilds the list alone, dropping ids the database does not know; slots and icons stay as they
// are.
void Inventory::setItemIDs(const std::vector<int>& ids) {
    items.clear();
    for (int id : ids)
        if (Item* r = inventoryData ? inventoryData->GetItemByID(id) : nullptr) items.push_back(r);
}

// ---- use and combine --------------------------------------------------------------------

void Inventory::hideButtons() {
    if (CombineButton) CombineButton->setActive(false);
    if (UseButton) UseButton->setActive(false);
}

void Inventory::tint(int s, const dusk::Color& c) {
    if (s < 0 || s >= static_cast<int>(slots.size()) || !slots[s]) return;
    if (auto* g = slots[s]->getComponent<dusk::Graphic>()) g->color = c;
}

void Inventory::playAtCamera(const dusk::AssetRef<dusk::AudioClip>& clip) {
    if (!clip) return;
    dusk::GameObject* camera = engine().findWithTag("MainCamera");
    // Without an object tagged MainCamera the sound is placed at the world origin.
    dusk::playClipAtPoint(clip, camera ? camera->transform().position() : glm::vec3(0.0f), 1.0f, {soundGroup, {}, std::nullopt});
}

void Inventory::UseItem() {
    InventoryItemData* data = iconIn(selectedID);
    if (!data || !data->item) return;
    Item* r = data->item;
    if (r->ItemIdentifier == itemType::Weapon || r->ItemIdentifier == itemType::Light) {
        if (switcher) switcher->selectItem(r->ItemSwitcherID);
    } else if (r->ItemIdentifier == itemType::Heal) {
        dusk::Component* health = gameManager ? gameManager->healthManager.get() : nullptr;
        // Healing comes before the check: isMaximum is read after the ApplyHeal call, and the item
        // is spent only if it then reads false. Without a health component nothing is spent.
        named::call(health, "ApplyHeal", dusk::Value(static_cast<float>(r->HealAmount)));
        if (health && !named::boolField(health, "isMaximum", true)) {
            playAtCamera(r->ItemSound);
            RemoveItem(r->ID);
        }
    }
    hideButtons();
    named::resetLabelColor(UseButton.get());
}

void Inventory::CombineItem() {
    InventoryItemData* data = iconIn(selectedID);
    if (!data || !data->item) return;
    // Only the first slot holding the partner item becomes combinable and keeps its colour; the
    // others, the selected one included, are tinted. If the partner is not held, partner is -1 and
    // no slot can be chosen.
    const int partner = GetSlotId(data->item->CombineWithID);
    for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
        auto* sc = slot(s);
        if (!sc) continue;
        sc->isCombining = true;
        if (s == partner) {
            sc->isCombinable = true;
        } else {
            tint(s, combineColor);
            sc->isCombinable = false;
        }
    }
}

// Joins the selected item S with the clicked item T in slot id; a click on the selected slot
// itself is ignored. Combine mode is ended on each slot first, then S's type decides what happens,
// and last come the product and the removals. The product's id is taken from T, not from S.
void Inventory::CombineWith(Item* SecondItem, int id) {
    if (id == selectedID) return;
    InventoryItemData* selected = iconIn(selectedID);
    if (!selected || !selected->item || !SecondItem) return;
    // The Item pointers are copied out of the icons because the removals below can destroy those
    // icons.
    Item* S = selected->item;
    Item* T = SecondItem;
    const int c = T->CombinedID;

    for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
        if (auto* sc = slot(s)) sc->isCombining = false;
        tint(s, normalColor);
    }
    if (CombineButton) CombineButton->setActive(false);
    named::resetLabelColor(CombineButton.get());
    if (UseButton) UseButton->setActive(false);

    playAtCamera(S->CombineSound ? S->CombineSound : T->CombineSound);

    if (S->ItemIdentifier == itemType::Light && S->Combinable) {
        if (switcher) switcher->selectItem(S->ItemSwitcherID);
    } else if (S->ItemIdentifier == itemType::WeaponAssembly) {
        if (switcher) switcher->selectItem(S->WeaponID);
    } else if (S->ItemIdentifier == itemType::Battery) {
        dusk::Component* flashlight = nullptr;
        // The battery's ItemSwitcherID is the flashlight's place in ItemList, checked here since
        // it is used as an index.
        if (switcher && S->ItemSwitcherID >= 0 && S->ItemSwitcherID < static_cast<int>(switcher->ItemList.size()))
            flashlight = named::find(switcher->ItemList[S->ItemSwitcherID].get(), "FlashlightScript");
        // The battery is spent only on a real refill: with the flashlight put away the
        // reload does nothing, and the battery stays in the inventory.
        if (flashlight && named::boolField(flashlight, "canReload", false)) {
            std::optional<dusk::Value> reloaded = named::call(flashlight, "ReloadBattery");
            if (reloaded && reloaded->isBool() && reloaded->asBool()) RemoveItem(S->ID);
        }
        // A battery ends here whether or not it was spent, so it makes no product and the
        // flashlight item is not removed below.
        return;
    }

    if (S->GetItemCombine) {
        // Decides which item's slot the product can take. With one S and three T it waits for S;
        // with four S and one T it waits for T; with two or more of both neither slot empties, so
        // one must already be free.
        const int a = GetItemAmount(S->ID);
        const int b = GetItemAmount(T->ID);
        if (a <= 1) {
            // The product waits for the consumed item's last unit to free its slot, so it
            // fits even in a full inventory.
            if (S->CombineNoRemove) AddItemToSlot(c, 1);
            else startCoroutine(WaitForRemoveAddItem(S, c));
        } else if (b <= 1) {
            if (T->CombineNoRemove) AddItemToSlot(c, 1);
            else startCoroutine(WaitForRemoveAddItem(T, c));
        } else {
            AddItemToSlot(c, 1);
        }
    }
    // Runs after the coroutine has been set up: these removals are what its wait is for.
    if (!S->CombineNoRemove) RemoveItem(S->ID);
    if (!T->CombineNoRemove) RemoveItem(T->ID);
}

// Checks once per frame until no entry of the item is left in the list, then adds a single unit of
// the product.
dusk::Routine Inventory::WaitForRemoveAddItem(Item* item, int combinedID) {
    while (CheckItemInventory(item)) co_await dusk::NextFrame();
    AddItemToSlot(combinedID, 1);
}

// ---- selection --------------------------------------------------------------------------

void Inventory::Deselect(int id) {
    tint(id, normalColor);
    if (auto* data = iconIn(id)) data->selected = false;
    if (ItemLabel) ItemLabel->text = "";
    if (ItemDescription) ItemDescription->text = "";
    selectedID = -1;
}

void Inventory::DeselectSelected() {
    if (selectedID == -1) return;
    tint(selectedID, normalColor);
    if (auto* data = iconIn(selectedID)) data->selected = false;
    hideButtons();
    if (ItemLabel) ItemLabel->text = "";
    if (ItemDescription) ItemDescription->text = "";
    selectedID = -1;
}

// A click that reaches the inventory itself leaves combine mode and drops the selection; with the
// panel closed it does nothing.
void Inventory::onPointerClick(dusk::PointerEventData&) {
    if (!panelShown()) return;
    for (int s = 0; s < static_cast<int>(slots.size()); ++s)
        if (auto* sc = slot(s)) sc->isCombining = sc->isCombinable = false;
    DeselectSelected();
}

void Inventory::reflect(dusk::Reflector<Inventory>& r) {
    r.field("inventoryData", &Inventory::inventoryData);
    r.field("gameManager", &Inventory::gameManager);
    r.field("switcher", &Inventory::switcher);
    r.field("soundGroup", &Inventory::soundGroup);
    r.field("SlotsPanel", &Inventory::SlotsPanel);
    r.field("UseButton", &Inventory::UseButton);
    r.field("CombineButton", &Inventory::CombineButton);
    r.field("ItemLabel", &Inventory::ItemLabel);
    r.field("ItemDescription", &Inventory::ItemDescription);
    r.field("inventorySlotFilled", &Inventory::inventorySlotFilled);
    r.field("inventorySlot", &Inventory::inventorySlot);
    r.field("inventoryItem", &Inventory::inventoryItem);
    r.field("slotAmout", &Inventory::slotAmout);
    r.field("maxSlots", &Inventory::maxSlots);
    r.field("selectedID", &Inventory::selectedID);
    r.field("selectedSwitcherID", &Inventory::selectedSwitcherID);
    // Exposed as ids through a getter and setter, since the list itself holds pointers into the
    // database.
    r.property("items", &Inventory::itemIDs, &Inventory::setItemIDs);
    r.field("slots", &Inventory::slots);
    r.field("normalColor", &Inventory::normalColor);
    r.field("selectedColor", &Inventory::selectedColor);
    r.field("combineColor", &Inventory::combineColor);
    r.method("AddItemToSlot", &Inventory::AddItemToSlot);
    r.method("AddSlotItem", &Inventory::AddSlotItem);
    r.method("SetWeaponID", &Inventory::SetWeaponID);
    r.method("RemoveItem", &Inventory::RemoveItem);
    r.method("RemoveItemAmount", &Inventory::RemoveItemAmount);
    r.method("SetItemAmount", &Inventory::SetItemAmount);
    r.method("CheckItemIDInventory", &Inventory::CheckItemIDInventory);
    r.method("GetItem", &Inventory::GetItem);
    r.method("GetItemAmount", &Inventory::GetItemAmount);
    // The name CombineWith leads to the variant taking an item id, not to the method with the Item
    // pointer above.
    r.method("CombineWith", &Inventory::CombineWithItemID);
    r.method("ExpandSlots", &Inventory::ExpandSlots);
    r.method("CheckInventorySpace", &Inventory::CheckInventorySpace);
    r.method("UseItem", &Inventory::UseItem);
    r.method("CombineItem", &Inventory::CombineItem);
    r.method("Deselect", &Inventory::Deselect);
}
