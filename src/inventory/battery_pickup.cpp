/*
 * Finds the player's flashlight at start, going from the main camera's root through the player
 * controller to the first held item, and uses it to decide whether this battery can be collected.
 * If a link in that chain is missing, the search ends quietly and BatteryComponent stays unset.
 */
#include "src/inventory/battery_pickup.h"

#include "src/inventory/item_id.h"
#include "src/inventory/item_switcher.h"
#include "src/inventory/named_calls.h"

#include "engine/audio/audio_source.h"

void BatteryPickup::start() {
    dusk::GameObject* camera = engine().findWithTag("MainCamera");
    if (!camera) return;
    dusk::Component* controller = named::find(&camera->root(), "PlayerController");
    if (!controller || !controller->typeInfo().findField("playerWeapGO")) return;
    dusk::Value holder = dusk::getField(*controller, "playerWeapGO");
    dusk::GameObject* weapons = holder.isObject() ? holder.asObject() : nullptr;
    auto* switcher = weapons ? weapons->getComponent<ItemSwitcher>() : nullptr;
    if (!switcher || switcher->ItemList.empty()) return;
    // Only index 0 of ItemList is searched, so the flashlight has to be the switcher's first item.
    BatteryComponent = named::find(switcher->ItemList[0].get(), "FlashlightScript");
}

void BatteryPickup::UseObject() {
    // At the flashlight's battery limit the battery stays where it is.
    if (!named::boolField(BatteryComponent.get(), "canPickup", false)) return;
    if (pickupSound) dusk::playClipAtPoint(pickupSound, transform().position(), 0.75f);
    hidePickup(gameObject());
}

void BatteryPickup::reflect(dusk::Reflector<BatteryPickup>& r) {
    r.field("pickupSound", &BatteryPickup::pickupSound);
    r.method("UseObject", &BatteryPickup::UseObject);
}
