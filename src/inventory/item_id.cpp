/*
 * Reacts to a pickup being used by playing its sound and then destroying or hiding the object, as
 * its two flags say. Hiding leaves the object itself active.
 */
#include "src/inventory/item_id.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

void hidePickup(dusk::GameObject& object) {
    if (auto* renderer = object.getComponent<dusk::MeshRenderer>()) renderer->setEnabled(false);
    if (auto* collider = object.getComponent<dusk::Collider>()) collider->setEnabled(false);
}

void ItemID::hide() {
    hidePickup(gameObject());
    // The helper reaches only the renderer and collider of this object, so the children are
    // switched off separately.
    for (dusk::GameObject* child : gameObject().children()) child->setActive(false);
}

void ItemID::UseObject() {
    // The sound is placed at a world position instead of on a source of this object, which may be
    // destroyed next.
    if (PickupSound) dusk::playClipAtPoint(PickupSound, transform().position(), 1.0f);
    if (DestroyOnPickup) engine().destroy(gameObject());
    if (DisableOnPickup) hide();
}

// Passing false hides the object; passing true leaves it as it is.
void ItemID::DisableObject(bool Disable) {
    if (!Disable) hide();
}

void ItemID::reflect(dusk::Reflector<ItemID>& r) {
    r.field("ItemType", &ItemID::ItemType);
    r.field("weaponType", &ItemID::weaponType);
    r.field("messageType", &ItemID::messageType);
    r.field("message", &ItemID::message);
    r.field("PickupSound", &ItemID::PickupSound);
    r.field("Amount", &ItemID::Amount);
    r.field("WeaponID", &ItemID::WeaponID);
    r.field("InventoryID", &ItemID::InventoryID);
    r.field("BackpackExpand", &ItemID::BackpackExpand);
    r.field("DestroyOnPickup", &ItemID::DestroyOnPickup);
    r.field("DisableOnPickup", &ItemID::DisableOnPickup);
    r.method("UseObject", &ItemID::UseObject);
    r.method("DisableObject", &ItemID::DisableObject);
}
