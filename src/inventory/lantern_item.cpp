/*
 * Turns a key press or a Select or Deselect message into showing or hiding the lantern object.
 * Each update refreshes the key and, once the inventory holds the item, runs a latch of two flags:
 * IsPressed lasts from a press to the next update, and playAnim permits the toggle. Putting away
 * goes through the Hide coroutine, which keeps the object active until its clip ends.
 */
#include "src/inventory/lantern_item.h"

#include "src/inventory/inventory.h"
#include "src/inventory/light_partners.h"

#include "src/game/script_manager.h"
#include "src/input/input_manager.h"

namespace lit = light_items;

void LanternItem::reflect(dusk::Reflector<LanternItem>& r) {
    using L = LanternItem;
    r.field("scriptManager", &L::scriptManager);
    r.field("LanternInventoryID", &L::LanternInventoryID);
    r.field("LanternGO", &L::LanternGO);
    r.field("DrawAnimation", &L::DrawAnimation);
    r.field("HideAnimation", &L::HideAnimation);
    r.field("UseLantern", &L::UseLantern);
    r.field("isSelected", &L::isSelected);
    r.field("IsPressed", &L::IsPressed);
    r.field("playAnim", &L::playAnim);
    r.field("inputManager", &L::inputManager);
    r.field("inventory", &L::inventory);
    r.method("Select", &L::Select);
    r.method("Deselect", &L::Deselect);
}

void LanternItem::start() {
    if (!inputManager && scriptManager) inputManager = scriptManager->inputManager;
}

void LanternItem::update() {
    if (!inventory) inventory = lit::inventoryOf(scriptManager.get());
    if (inputManager && inputManager->InputsCount() > 0)
        UseLantern = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Flashlight"));
    if (!inventory || !inventory->CheckItemIDInventory(LanternInventoryID)) return;
    if (engine().input().getKeyDown(UseLantern) && !IsPressed) {
        // With both flags false at first, press one only sets IsPressed; the next update clears it
        // and sets playAnim, so press two can toggle.
        IsPressed = true;
        if (playAnim && !lit::playing(LanternGO.get())) {
            if (isSelected) Deselect();
            else Select();
            playAnim = false;
        }
    } else if (IsPressed) {
        IsPressed = false;
        playAnim = true;
    }
}

void LanternItem::Select() {
    isSelected = true;
    lit::setActive(LanternGO.get(), true);
    lit::play(LanternGO.get(), DrawAnimation);
}

void LanternItem::Deselect() {
    if (lit::activeSelf(LanternGO.get())) startCoroutine(Hide());
}

dusk::Routine LanternItem::Hide() {
    lit::play(LanternGO.get(), HideAnimation);
    IsPressed = true;
    // isSelected stays true until the clip ends; without a clip player there is nothing to wait
    // for.
    co_await dusk::WaitUntil([this] { return !lit::playing(LanternGO.get()); });
    isSelected = false;
    lit::setActive(LanternGO.get(), false);
}
