/*
 * Controls which held item is out, driving the items by messages and reading each one's
 * ActiveState to see whether it is showing. With nothing out, a selection is sent at once;
 * otherwise a coroutine deselects the current item, waits until it is in and then selects the new
 * one. currentItem is -1 while nothing is held, and switchItem marks a change in progress so that
 * the fixed update does not clear currentItem in the gap. Walls and ladders lower the current item
 * through one shared routine.
 */
#include "src/inventory/item_switcher.h"

#include "src/inventory/active_state.h"

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"

void ItemSwitcher::start() {
    if (selectCurrItem) selectItem(currentItem);
}

// A bad index or an item without an ActiveState counts as not showing, so a wait on such an item
// ends at once.
bool ItemSwitcher::itemActive(int id) const {
    if (!validIndex(id)) return false;
    auto* state = ItemList[id]->getComponent<ActiveState>();
    return state && state->activeState();
}

bool ItemSwitcher::CheckActiveItem() const {
    for (int i = 0; i < static_cast<int>(ItemList.size()); ++i)
        if (itemActive(i)) return true;
    return false;
}

bool ItemSwitcher::GetItemsActive() const { return !CheckActiveItem(); }

void ItemSwitcher::send(int id, const char* message, const dusk::Value& arg) {
    if (validIndex(id)) ItemList[id]->sendMessage(message, arg);
}

void ItemSwitcher::selectItem(int id) {
    if (!validIndex(id)) return;
    newItem = id;
    if (CheckActiveItem()) startCoroutine(SwitchItem());
    else SelectItem();
}

void ItemSwitcher::SelectItem() {
    switchItem = true;
    send(newItem, "Select");
    switchItem = false;
    currentItem = newItem;
}

dusk::Routine ItemSwitcher::SwitchItem() {
    switchItem = true;
    // Copied before the wait, because currentItem can be set to -1 while the old item is still
    // hiding.
    const int old = currentItem;
    send(old, "Deselect");
    // With nothing current (put away a moment ago, still hiding), wait for every held item
    // to be in rather than for one.
    co_await dusk::WaitUntil([this, old] { return validIndex(old) ? !itemActive(old) : !CheckActiveItem(); });
    send(newItem, "Select");
    switchItem = false;
    currentItem = newItem;
}

void ItemSwitcher::DeselectItems() {
    if (currentItem == -1) return;
    send(currentItem, "Deselect");
    // Cleared immediately, although the item may need some time to disappear.
    currentItem = -1;
}

// Makes an item current without the deselect-and-wait sequence, sending it a message of its own in
// place of Select.
void ItemSwitcher::SetItemSwitcher(int switchID) {
    if (!validIndex(switchID)) return;
    send(switchID, "LoaderSetItemEnabled");
    currentItem = switchID;
}

// The animation is optional, but the item is told either way: true when lowered, false when
// raised.
void ItemSwitcher::lower(bool down) {
    if (WallDetectAnim) WallDetectAnim->play(down ? HideAnim : ShowAnim);
    send(currentItem, "WallHit", down);
}

void ItemSwitcher::Ladder(bool onLadder) {
    if (currentItem == -1) return;
    // The flag makes repeated calls harmless: with an item held, true, true, false lowers it once
    // and raises it once.
    if (onLadder && !ladder) {
        dusk::Debug::Log("On Ladder");
        lower(true);
        ladder = true;
    } else if (!onLadder && ladder) {
        dusk::Debug::Log("On Ladder False");
        lower(false);
        ladder = false;
    }
}

void ItemSwitcher::WallHit() {
    dusk::GameObject* camera = engine().findWithTag("MainCamera");
    if (!camera) return;
    auto& t = camera->transform();
    const bool blocked = engine()
                             .system<dusk::PhysicsWorld>()
                             .raycast(t.position(), t.forward(), wallHitRange,
                                      dusk::LayerMask(static_cast<std::uint32_t>(HitMask)))
                             .has_value();
    // Acts only when the ray's result changes: blocked on frames 1 to 3 and clear on frame 4
    // lowers the item on 1 and raises it on 4.
    if (blocked && !hit) {
        lower(true);
        hit = true;
    } else if (!blocked && hit) {
        lower(false);
        hit = false;
    }
}

void ItemSwitcher::update() {
    // No wall test on a ladder, where the item is already lowered and a clear ray could raise it
    // again.
    if (WallDetectAnim && detectWall && !ladder && currentItem != -1) WallHit();
    if (engine().input().getKeyDown(dusk::KeyCode::Alpha1)) DeselectItems();
}

void ItemSwitcher::fixedUpdate() {
    // An item that hid itself (a burnt-out candle) stops being current.
    if (!CheckActiveItem() && !switchItem) currentItem = -1;
}

void ItemSwitcher::reflect(dusk::Reflector<ItemSwitcher>& r) {
    r.field("ItemList", &ItemSwitcher::ItemList);
    r.field("currentItem", &ItemSwitcher::currentItem);
    r.field("selectCurrItem", &ItemSwitcher::selectCurrItem);
    r.field("detectWall", &ItemSwitcher::detectWall);
    r.field("HitMask", &ItemSwitcher::HitMask);
    r.field("wallHitRange", &ItemSwitcher::wallHitRange);
    r.field("WallDetectAnim", &ItemSwitcher::WallDetectAnim);
    r.field("HideAnim", &ItemSwitcher::HideAnim);
    r.field("ShowAnim", &ItemSwitcher::ShowAnim);
    r.field("hit", &ItemSwitcher::hit);
    r.field("ladder", &ItemSwitcher::ladder);
    r.field("switchItem", &ItemSwitcher::switchItem);
    r.field("newItem", &ItemSwitcher::newItem);
    r.method("selectItem", &ItemSwitcher::selectItem);
    r.method("DeselectItems", &ItemSwitcher::DeselectItems);
    r.method("SetItemSwitcher", &ItemSwitcher::SetItemSwitcher);
    r.method("Ladder", &ItemSwitcher::Ladder);
    r.method("GetItemsActive", &ItemSwitcher::GetItemsActive);
}
