/*
 * Casts a ray through the middle of the view each frame, shows hints for what it meets and carries
 * out the use key on it. update() drives the rest: it refreshes partners and keys, acts on the
 * object the last ray left in RaycastObject, casts again and then redraws the crosshair.
 * correctLayer, useTexture, dynamic and the interact sprite and size carry the ray's result
 * between the steps. A pickup has to pass the inventory's checks before it is sent "UseObject";
 * other objects get that message straight away. While isHeld or inUse is set, neither actions nor
 * hints go out.
 */
#include "src/interaction/interact_manager.h"

#include "src/config/format_error.h"
#include "src/interaction/crosshair_reticle.h"
#include "src/inventory/item.h"
#include "src/inventory/item_id.h"
#include "src/inventory/named_calls.h"

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/language.h"
#include "engine/render/camera.h"

namespace {

// A partner held by the script registry, by its field name; null when either is missing.
template <class T>
T* registryField(dusk::Component* registry, std::string_view field) {
    // The field is looked up before it is read, so a registry lacking that name gives null. A
    // field holding a component of another type also ends as null, through the dynamic_cast.
    if (!registry || !registry->typeInfo().findField(field)) return nullptr;
    dusk::Value v = dusk::getField(*registry, field);
    return v.isComponent() ? dynamic_cast<T*>(v.asComponent()) : nullptr;
}

}  // namespace

// A partner found in the registry replaces one set beforehand; one it lacks leaves the old value
// alone. The later fallbacks fill only what is still empty, so the order is registry, preset
// value, then search.
void InteractManager::takePartners() {
    dusk::Component* registry = gameObject().getComponent("ScriptManager");
    if (auto* lookup = registryField<InputManager>(registry, "inputManager")) inputManager = lookup;
    if (auto* manager = registryField<Dravik_GameManager>(registry, "GameManager")) gameManager = manager;
    if (auto* switcher = registryField<ItemSwitcher>(registry, "itemSwitcher")) itemSelector = switcher;
    // Without the registry, the level's one game manager and its neighbours.
    dusk::GameObject* gm = engine().find("GAMEMANAGER");
    if (!gameManager && gm) gameManager = gm->getComponent<Dravik_GameManager>();
    if (!inputManager && gm) inputManager = gm->getComponent<InputManager>();
    if (!itemSelector) itemSelector = engine().findObjectOfType<ItemSwitcher>(true);
}

void InteractManager::awake() {
    takePartners();
    // Copied before any ray is cast: castRay() overwrites the interact sprite and size with those
    // of the object it meets, and ResetCrosshair() needs the untouched values to go back to.
    default_interactSize = interactSize;
    default_crosshairSize = crosshairSize;
    default_interactCrosshair = interactCrosshair;
    if (gameManager && gameManager->Crosshair) CrosshairUI = gameManager->Crosshair;
    playerCam = engine().findWithTag("MainCamera");
    RaycastObject = nullptr;
    dynamic = nullptr;
}

void InteractManager::SetKeys() {
    // The grab and examine hints name the key that really takes things up: the "Pickup"
    // binding, which the player may have changed. "Q" only when there is no such binding.
    std::optional<std::string> pickup = inputManager ? inputManager->GetInput("Pickup") : std::nullopt;
    // Kept as text because it is only shown in hints here. An empty binding counts as none, so the
    // hint still names a key.
    PickupKey = pickup && !pickup->empty() ? *pickup : "Q";
    // The key that uses things is the "Use" binding, so that a rebinding on the controls page
    // acts; "E" while the level has no such binding.
    std::optional<std::string> use = inputManager ? inputManager->GetInput("Use") : std::nullopt;
    if (use) {
        std::optional<dusk::KeyCode> code = dusk::keyCodeFromMemberName(*use);
        // Thrown before UseKey and isSet are written, so a bad name leaves both as they were;
        // PickupKey has already taken its new value by then.
        if (!code) throw Kelvane::FormatError("The \"Use\" binding \"" + *use + "\" is not a key code name");
        UseKey = *code;
    } else {
        UseKey = dusk::KeyCode::E;
    }
    isSet = true;
}

// Without a key lookup SetKeys() is not run from here, and PickupKey and UseKey keep the values
// they have.
void InteractManager::refreshKeys() {
    if (!inputManager) return;
    inputManager->FollowRefresh(isSet, [this] { SetKeys(); });
}

void InteractManager::update() {
    dusk::Component* registry = gameObject().getComponent("ScriptManager");
    // Taken anew each frame, so a change of inventory in the registry is followed. If the registry
    // has none, the game manager object's answer is stored even when it is null; Interact() checks
    // for that.
    if (auto* inv = registryField<Inventory>(registry, "inventory")) inventory = inv;
    else if (dusk::GameObject* gm = engine().find("GAMEMANAGER")) inventory = gm->getComponent<Inventory>();
    refreshKeys();

    // One action per press, on what the previous frame's ray found.
    if (!rayCast_) castRay();
    auto& input = engine().input();
    // isPressed is set only when an action ran and is cleared on release. Holding the key through
    // ten frames on a door therefore acts once, while a key already down when the crosshair
    // arrives still acts once.
    if (input.getKey(UseKey) && GetInteractBool() && !isPressed && !isHeld && !inUse) {
        Interact();
        isPressed = true;
    } else if (!input.getKey(UseKey) && isPressed) {
        isPressed = false;
    }

    // Cast again after the action, so that the hints and crosshair below follow what the action
    // left in the scene.
    castRay();
    if (!correctLayer) {
        useTexture = false;
        RaycastTag.clear();
        RaycastObject = nullptr;
        ResetCrosshair();
        dynamic = nullptr;
    }
    // Runs after the clean-up above, so it already sees the emptied RaycastObject and takes the
    // hints down in the same frame.
    if (!GetInteractBool()) {
        if (gameManager) gameManager->HideSprites(Dravik_GameManager::Interact);
        useTexture = false;
        dynamic = nullptr;
    }
    // Last, because useTexture may still be changed by the ray and by both checks above.
    CrosshairUpdate();
}

void InteractManager::castRay() {
    rayCast_ = true;
    if (!playerCam) {
        // With no camera nothing can be aimed at; dropping correctLayer lets update() forget the
        // object still remembered.
        if (RaycastObject) correctLayer = false;
        return;
    }
    dusk::Ray ray(playerCam->transform().position(), playerCam->transform().forward());
    // The camera object's own position and forward serve only when it carries no Camera component.
    if (auto* camera = playerCam->getComponent<dusk::Camera>()) ray = camera->viewportPointToRay({0.5f, 0.5f, 0.0f});
    auto hit = engine().system<dusk::PhysicsWorld>().raycast(ray.origin, ray.direction, RayLength,
                                                            dusk::LayerMask(static_cast<std::uint32_t>(cullLayers)));
    dusk::GameObject* hitObject = hit ? hit->gameObject : nullptr;
    // Taken from whatever was hit, before the layer test. update() clears the tag again when
    // correctLayer is false, so showHints(), reached only past that test, reads the tag of an
    // object that counts.
    if (hitObject) RaycastTag = hitObject->tag();
    const bool counts = hitObject && hitObject->layer() == dusk::Layers::nameToLayer(InteractLayer);
    if (!counts) {
        if (GetInteractBool()) correctLayer = false;
        return;
    }
    RaycastObject = hitObject;
    correctLayer = true;
    dynamic = hitObject->getComponent<DynamicObject>();
    // An object may bring its own sprite and size. A locked dynamic object does not get them and
    // keeps the current interact crosshair.
    if (auto* reticle = hitObject->getComponent<CrosshairReticle>();
        reticle && (!dynamic || dynamic->useType != DynamicObject::type::Locked)) {
        interactCrosshair = reticle->interactSprite;
        interactSize = reticle->size;
    }
    useTexture = true;
    // Going straight from one object to another never drops correctLayer, so update() would not
    // reset the crosshair. Without this, the sprite and size of the first would stay on a second
    // that has no reticle of its own.
    if (LastRaycastObject && !LastRaycastObject->destroyed() && LastRaycastObject.get() != RaycastObject.get())
        ResetCrosshair();
    LastRaycastObject = RaycastObject;
    // While something is carried the ray yields to the carrying: the hint shown before the
    // take-up goes and no other is shown.
    if (isHeld) {
        if (gameManager) gameManager->HideSprites(Dravik_GameManager::Interact);
    } else if (!inUse) {
        showHints();
    }
}

// The three values travel as one list because a named message carries a single argument. Rows 1
// and 2 are the ones used here.
void InteractManager::hint(int row, const std::string& action, const std::string& key) {
    if (!gameManager) return;
    gameManager->gameObject().sendMessage(
        "ShowInteractSprite", dusk::Value(dusk::ValueList{dusk::Value(row), dusk::Value(action), dusk::Value(key)}));
}

// The method is found by its name on the game manager's object, so the text passed in must match
// the name there exactly. Without a game manager the message is dropped.
void InteractManager::hudText(const char* method, const std::string& text) {
    if (gameManager) gameManager->gameObject().sendMessage(method, dusk::Value(text));
}

// Goes from the general hint to the more specific, and one row may be written several times in a
// call. A usable ExamineItem tagged "Paper", with no DynamicObject, sends row 1 "Use", then
// "Examine", then "Use" again, and row 2 "Examine"; the order of the blocks matters.
void InteractManager::showHints() {
    if (dynamic) {
        // "Unlock" is offered only when the key is there; a locked object without its key still
        // reads "Use".
        const bool unlock = dynamic->useType == DynamicObject::type::Locked && dynamic->CheckHasKey();
        hint(1, unlock ? dusk::playerText("Unlock") : dusk::playerText("Use"), dusk::keyCodeName(UseKey));
    } else if (RaycastTag != "OnlyGrab") {
        hint(1, dusk::playerText("Use"), dusk::keyCodeName(UseKey));
    }
    if (RaycastTag == "OnlyGrab") {
        hint(1, dusk::playerText("Grab"), PickupKey);
    } else if (RaycastTag == "Grab") {
        hint(1, dusk::playerText("Use"), dusk::keyCodeName(UseKey));
        hint(2, dusk::playerText("Grab"), PickupKey);
    } else if (RaycastTag == "Paper") {
        hint(1, dusk::playerText("Examine"), PickupKey);
    }
    if (dusk::Component* examine = named::find(RaycastObject.get(), "ExamineItem")) {
        if (named::boolField(examine, "isUsable", false)) {
            hint(1, dusk::playerText("Use"), dusk::keyCodeName(UseKey));
            hint(2, dusk::playerText("Examine"), PickupKey);
        } else {
            hint(1, dusk::playerText("Examine"), PickupKey);
        }
    }
}

// Needs RaycastObject to be set, as it is read without a check. An object without an ItemID skips
// the inventory part and goes directly to Pickup(). Each refusal returns before that, leaving the
// object where it is.
void InteractManager::Interact() {
    auto* pickup = RaycastObject->getComponent<ItemID>();
    if (pickup && !inventory) {
        // Collecting now would make the pickup vanish with nowhere to put it.
        dusk::Debug::LogError("Inventory script is not set!");
        return;
    }
    if (pickup) {
        // May be null for an unknown id. That is tested only after the backpack branch, which does
        // not need an item.
        Item* item = inventory->GetItem(pickup->InventoryID);
        if (pickup->ItemType == ItemID::Type::BackpackExpand) {
            inventory->ExpandSlots(pickup->BackpackExpand);
            // The backpack itself takes no slot, so the space and carry checks (and the item
            // its id happens to name) do not apply to it; its message still does.
            announce(*pickup);
            Pickup();
            return;
        }
        // Applies to the remaining types alike, so a NoInventoryItem is also refused when there is
        // no space, although it takes no slot.
        if (!inventory->CheckInventorySpace()) {
            hudText("ShowHint", dusk::playerText("No Inventory Space!"));
            return;
        }
        if (!item) return;
        // A MaxItemCount of 0 means no limit. With a limit of 3, holding 2 passes and holding 3 is
        // refused.
        if (item->MaxItemCount != 0 && inventory->GetItemAmount(item->ID) >= item->MaxItemCount) {
            hudText("ShowHint", dusk::fillText(dusk::playerText("You cannot carry more {0}"), {item->Title}));
            return;
        }
        switch (pickup->ItemType) {
        case ItemID::Type::InventoryItem: inventory->AddItemToSlot(pickup->InventoryID, pickup->Amount); break;
        case ItemID::Type::WeaponItem:
            inventory->AddItemToSlot(pickup->InventoryID, pickup->Amount);
            // Other weapon types are only put in a slot; they get no weapon id and do not change
            // the selected item.
            if (pickup->weaponType == ItemID::WeaponType::Weapon) {
                inventory->SetWeaponID(pickup->InventoryID, pickup->WeaponID);
                if (itemSelector) itemSelector->selectItem(pickup->WeaponID);
            }
            break;
        case ItemID::Type::NoInventoryItem:
            if (itemSelector) itemSelector->selectItem(pickup->WeaponID);
            break;
        // Already dealt with above by an early return, so nothing is left to do here.
        case ItemID::Type::BackpackExpand: break;
        }
        // Announced before Pickup(), because the reference points into the object that is about to
        // receive "UseObject" and may not outlast it.
        announce(*pickup);
    }
    Pickup();
}

// Picks the HUD call by message type. All three send the pickup's own message text, ItemName
// included; the item's title is not used.
void InteractManager::announce(const ItemID& pickup) {
    switch (pickup.messageType) {
    case ItemID::MessageType::Hint: hudText("ShowHint", pickup.message); break;
    case ItemID::MessageType::Message: hudText("AddMessage", pickup.message); break;
    case ItemID::MessageType::ItemName: hudText("AddPickupMessage", pickup.message); break;
    case ItemID::MessageType::None: break;
    }
}

// The hints go first, then the object does its own part through "UseObject". What using means is
// left to its components, so doors and pickups share this path.
void InteractManager::Pickup() {
    if (gameManager) gameManager->HideSprites(Dravik_GameManager::Interact);
    if (RaycastObject) RaycastObject->sendMessage("UseObject");
}

// Changes only the stored values; the screen follows at the next CrosshairUpdate().
void InteractManager::ResetCrosshair() {
    crosshairSize = default_crosshairSize;
    interactSize = default_interactSize;
    interactCrosshair = default_interactCrosshair;
}

// Writes sprite and size but not whether the image is enabled, so a crosshair hidden through
// CrosshairVisible() stays hidden while this runs each frame. One number gives both sides, so the
// image is always square.
void InteractManager::CrosshairUpdate() {
    if (!CrosshairUI) return;
    const int side = useTexture ? interactSize : crosshairSize;
    CrosshairUI->sprite = useTexture ? interactCrosshair : defaultCrosshair;
    CrosshairUI->setSize(static_cast<float>(side), static_cast<float>(side));
}

// ExamineManager calls this with false each frame an object is held up and with true when it is
// put back.
void InteractManager::CrosshairVisible(bool state) {
    if (CrosshairUI) CrosshairUI->setEnabled(state);
}

// Names here are plain strings that other code may look up, as registryField() does on the
// registry, so renaming one can break a lookup without a compile error.
void InteractManager::reflect(dusk::Reflector<InteractManager>& r) {
    r.field("inputManager", &InteractManager::inputManager);
    r.field("gameManager", &InteractManager::gameManager);
    r.field("itemSelector", &InteractManager::itemSelector);
    r.field("inventory", &InteractManager::inventory);
    r.field("RayLength", &InteractManager::RayLength);
    r.field("cullLayers", &InteractManager::cullLayers);
    r.field("InteractLayer", &InteractManager::InteractLayer);
    r.field("defaultCrosshair", &InteractManager::defaultCrosshair);
    r.field("interactCrosshair", &InteractManager::interactCrosshair);
    r.field("default_interactCrosshair", &InteractManager::default_interactCrosshair);
    r.field("CrosshairUI", &InteractManager::CrosshairUI);
    r.field("crosshairSize", &InteractManager::crosshairSize);
    r.field("interactSize", &InteractManager::interactSize);
    r.field("default_interactSize", &InteractManager::default_interactSize);
    r.field("default_crosshairSize", &InteractManager::default_crosshairSize);
    r.field("isHeld", &InteractManager::isHeld);
    r.field("inUse", &InteractManager::inUse);
    r.field("RaycastObject", &InteractManager::RaycastObject);
    r.field("LastRaycastObject", &InteractManager::LastRaycastObject);
    r.field("RaycastTag", &InteractManager::RaycastTag);
    r.field("dynamic", &InteractManager::dynamic);
    r.field("PickupKey", &InteractManager::PickupKey);
    r.field("UseKey", &InteractManager::UseKey);
    r.field("playerCam", &InteractManager::playerCam);
    r.field("correctLayer", &InteractManager::correctLayer);
    r.field("isPressed", &InteractManager::isPressed);
    r.field("useTexture", &InteractManager::useTexture);
    r.field("isSet", &InteractManager::isSet);
    r.method("SetKeys", &InteractManager::SetKeys);
    r.method("Interact", &InteractManager::Interact);
    r.method("Pickup", &InteractManager::Pickup);
    r.method("ResetCrosshair", &InteractManager::ResetCrosshair);
    r.method("CrosshairUpdate", &InteractManager::CrosshairUpdate);
    r.method("CrosshairVisible", &InteractManager::CrosshairVisible);
    r.method("GetInteractBool", &InteractManager::GetInteractBool);
}

// castRay() copies both values into the interact crosshair when its ray meets an object carrying
// this component.
void CrosshairReticle::reflect(dusk::Reflector<CrosshairReticle>& r) {
    r.field("interactSprite", &CrosshairReticle::interactSprite);
    r.field("size", &CrosshairReticle::size);
}
