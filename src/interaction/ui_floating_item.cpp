/*
 * Gathers the items at start, then on each update finds those near the player, tests them for a
 * clear line of sight and shows or hides their icons. AllItemsList is the source, ItemsInDistance
 * the near part of it, and ItemsFloatingCache the icons made so far, tied to their items through
 * ObjectToFollow. Losing sight of an item merely hides its icon, while leaving the range destroys
 * it. When a listed item is destroyed or removed, the near list and the icons are dropped and
 * built again by later updates.
 */
#include "src/interaction/ui_floating_item.h"

#include "src/game/dravik_game_manager.h"
#include "src/interaction/floating_item_info.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

#include <algorithm>

namespace {

using ObjectList = std::vector<dusk::Ref<dusk::GameObject>>;

// A Ref turns null only after the frame in which its object was destroyed, so an item destroyed
// this frame is not noticed until a later update.
bool holdsDestroyed(const ObjectList& list) {
    return std::any_of(list.begin(), list.end(), [](const auto& r) { return !r; });
}
void dropDestroyed(ObjectList& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
}
bool contains(const ObjectList& list, const dusk::GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; });
}
void eraseObject(ObjectList& list, const dusk::GameObject* o) {
    list.erase(std::remove_if(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; }), list.end());
}
FloatingItemInfo* infoOf(const dusk::Ref<dusk::GameObject>& icon) {
    return icon ? icon->getComponent<FloatingItemInfo>() : nullptr;
}
// Climbs the parent chain, starting with `o` itself, so an object counts as within itself. A null
// `o` gives false.
bool isWithin(const dusk::GameObject* o, const dusk::GameObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

void UIFloatingItem::reflect(dusk::Reflector<UIFloatingItem>& r) {
    r.field("gameManager", &UIFloatingItem::gameManager);
    r.field("Layer", &UIFloatingItem::Layer);
    r.field("addAllGrabItems", &UIFloatingItem::addAllGrabItems);
    r.field("CustomItemsList", &UIFloatingItem::CustomItemsList);
    r.field("AllItemsList", &UIFloatingItem::AllItemsList);
    r.field("ItemsInDistance", &UIFloatingItem::ItemsInDistance);
    r.field("ItemsFloatingCache", &UIFloatingItem::ItemsFloatingCache);
    r.field("FloatingIconTemplate", &UIFloatingItem::FloatingIconTemplate);
    r.field("FloatingIconUI", &UIFloatingItem::FloatingIconUI);
    r.field("distanceDraw", &UIFloatingItem::distanceDraw);
    r.field("isCleared", &UIFloatingItem::isCleared);
    r.field("isVisible", &UIFloatingItem::isVisible);
    r.method("SetItemVisible", static_cast<void (UIFloatingItem::*)(const dusk::Value&)>(&UIFloatingItem::SetItemVisible));
    r.method("GetItemVisible", &UIFloatingItem::GetItemVisible);
    r.method("ContainsFloatingIcon", &UIFloatingItem::ContainsFloatingIcon);
    r.method("GetFloatingIcon", &UIFloatingItem::GetFloatingIcon);
    r.method("InstantiateFloatingIcon", &UIFloatingItem::InstantiateFloatingIcon);
    r.method("GetAndDestroyFloatingIcon", &UIFloatingItem::GetAndDestroyFloatingIcon);
    r.method("RemoveFloatingObject", &UIFloatingItem::RemoveFloatingObject);
    r.method("RemoveNullElements", &UIFloatingItem::RemoveNullElements);
}

void UIFloatingItem::start() {
    gameManager = gameObject().getComponent<Dravik_GameManager>();
    if (addAllGrabItems) {
        AllItemsList.clear();
        for (dusk::GameObject* o : engine().findGameObjectsWithTag("Grab")) AllItemsList.emplace_back(o);
    }
    // A null first entry discards the whole custom list, while the tagged items stay. An object
    // both tagged and listed here appears twice in AllItemsList, which does no harm: the
    // `contains` test in TrackDistance lets it into ItemsInDistance once.
    if (!CustomItemsList.empty()) {
        if (!CustomItemsList.front()) {
            CustomItemsList.clear();
            dusk::Debug::LogError("UIFloatingItem script in " + gameObject().name() +
                                  " have null elements in Custom Items List that need to be removed!");
        } else {
            AllItemsList.insert(AllItemsList.end(), CustomItemsList.begin(), CustomItemsList.end());
        }
    }
    isCleared = true;
    isVisible = true;
}

void UIFloatingItem::update() {
    // One destroyed item resets everything: this frame ends with no icons, and the next update
    // makes them again for the items still near and in sight.
    if (holdsDestroyed(AllItemsList)) {
        RemoveNullElements();
        return;
    }
    if (!isCleared) return;
    dusk::GameObject* player = gameManager ? gameManager->Player.get() : nullptr;
    if (!player) return;
    TrackDistance(*player);
    for (const auto& item : ItemsInDistance) {
        if (!item) continue;
        // `isVisible` is the switch for all icons and is tested first, which saves a linecast per
        // near item while it is off.
        if (isVisible && GetItemVisible(item)) {
            if (!ContainsFloatingIcon(item)) InstantiateFloatingIcon(item);
            SetIconVisible(item.get(), true);
        } else {
            SetIconVisible(item.get(), false);
        }
    }
}

void UIFloatingItem::TrackDistance(dusk::GameObject& player) {
    const glm::vec3 from = player.transform().position();
    for (size_t i = 0; i < AllItemsList.size(); ++i) {
        dusk::GameObject* item = AllItemsList[i].get();
        if (!item) continue;
        dropDestroyed(ItemsInDistance);
        dropDestroyed(ItemsFloatingCache);
        // With distanceDraw at 4, an item at 3.9 enters the near list and one at 4.1 leaves it. At
        // exactly 4 both tests hold, so the item is added and taken out in the same pass and
        // counts as far.
        const float d = glm::distance(from, item->transform().position());
        if (d <= distanceDraw && !contains(ItemsInDistance, item)) ItemsInDistance.emplace_back(item);
        if (d >= distanceDraw && contains(ItemsInDistance, item)) {
            eraseObject(ItemsInDistance, item);
            // The destroyed icon stays reachable until the end of the frame, so dropDestroyed
            // would not catch it yet; it is erased by pointer instead.
            if (auto icon = GetAndDestroyFloatingIcon(AllItemsList[i])) eraseObject(ItemsFloatingCache, icon.get());
        }
    }
    dropDestroyed(AllItemsList);
}

bool UIFloatingItem::GetItemVisible(dusk::Ref<dusk::GameObject> object) {
    dusk::Camera* cam = dusk::Camera::main(engine());
    if (!object || !cam) return false;
    // The line ends at the object's own position and has to hit one of its colliders, so no hit at
    // all also means not visible. A Layer of -1 converts to a mask with all 32 bits set.
    auto hit = engine().system<dusk::PhysicsWorld>().linecast(
        cam->transform().position(), object->transform().position(), dusk::LayerMask(static_cast<std::uint32_t>(Layer)));
    // A collider on one of the object's own parts counts as the object.
    return hit && isWithin(hit->gameObject, *object);
}

void UIFloatingItem::SetItemVisible(const dusk::Value& objectAndVisible) {
    const bool shaped = objectAndVisible.isList() && objectAndVisible.asList().size() == 2 &&
                        (objectAndVisible.asList()[0].isObject() || objectAndVisible.asList()[0].isNone()) &&
                        objectAndVisible.asList()[1].isBool();
    if (!shaped) {
        dusk::Debug::LogError("UIFloatingItem.SetItemVisible takes [object, visible]");
        return;
    }
    const auto& pair = objectAndVisible.asList();
    SetItemVisible(pair[0].isObject() ? pair[0].asObject() : nullptr, pair[1].asBool());
}

// The flag reaches further than the named object: that object's icon changes at once, the others
// follow on the next update. A null object is allowed, so the named call with [none, false] hides
// them all.
void UIFloatingItem::SetItemVisible(dusk::GameObject* object, bool visible) {
    isVisible = visible;
    SetIconVisible(object, visible);
}

void UIFloatingItem::SetIconVisible(dusk::GameObject* followObject, bool visible) {
    if (!followObject) return;
    if (FloatingItemInfo* info = infoOf(GetFloatingIcon(followObject))) info->SetVisible(visible);
}

bool UIFloatingItem::ContainsFloatingIcon(dusk::Ref<dusk::GameObject> followObject) {
    return static_cast<bool>(GetFloatingIcon(followObject));
}

dusk::Ref<dusk::GameObject> UIFloatingItem::GetFloatingIcon(dusk::Ref<dusk::GameObject> followObject) {
    if (!followObject) return {};
    for (const auto& icon : ItemsFloatingCache)
        if (FloatingItemInfo* info = infoOf(icon); info && info->ObjectToFollow == followObject.get()) return icon;
    return {};
}

// Does not check for an existing icon, so callers ask ContainsFloatingIcon first; a second call
// for the same object would add a second icon.
void UIFloatingItem::InstantiateFloatingIcon(dusk::Ref<dusk::GameObject> followObject) {
    if (!followObject) return;
    if (!FloatingIconTemplate) {
        dusk::Debug::LogError("UIFloatingItem in " + gameObject().name() + " has no FloatingIconTemplate");
        return;
    }
    dusk::GameObject& icon = engine().instantiate(*FloatingIconTemplate, FloatingIconUI.get());
    icon.setActive(true);
    FloatingItemInfo* info = icon.getComponent<FloatingItemInfo>();
    // GetFloatingIcon recognises an icon by this component, so a template without one gets it
    // added. Otherwise the icon would never be found and update would make another every frame.
    if (!info) info = icon.addComponent<FloatingItemInfo>();
    info->Follow(followObject.get());
    ItemsFloatingCache.emplace_back(&icon);
}

// The icon's cache entry is left in place. TrackDistance erases it straight away using the
// returned Ref; after other calls it goes with the next dropDestroyed.
dusk::Ref<dusk::GameObject> UIFloatingItem::GetAndDestroyFloatingIcon(dusk::Ref<dusk::GameObject> followObject) {
    auto icon = GetFloatingIcon(followObject);
    if (icon) engine().destroy(*icon);
    return icon;
}

// Emptying the cache also takes the icons down: an icon left on screen would keep showing
// over an object that is far or behind a wall, and a second icon would be made for it.
void UIFloatingItem::DropAllIcons() {
    for (const auto& icon : ItemsFloatingCache)
        if (icon) engine().destroy(*icon);
    // The near list can be emptied too, because TrackDistance refills it from AllItemsList by
    // distance.
    ItemsInDistance.clear();
    ItemsFloatingCache.clear();
}

void UIFloatingItem::RemoveNullElements() {
    isCleared = false;
    if (holdsDestroyed(AllItemsList)) {
        dusk::Debug::Log("NULL");
        dropDestroyed(CustomItemsList);
        dropDestroyed(AllItemsList);
        DropAllIcons();
    }
    isCleared = true;
}

// The object leaves the lists before it is destroyed, so update does not find a null entry for it
// later and reset the icons a second time. An object that is not listed is still destroyed.
void UIFloatingItem::RemoveFloatingObject(dusk::Ref<dusk::GameObject> obj) {
    isCleared = false;
    if (obj && contains(AllItemsList, obj.get())) {
        eraseObject(CustomItemsList, obj.get());
        eraseObject(AllItemsList, obj.get());
        DropAllIcons();
    }
    if (obj) engine().destroy(*obj);
    isCleared = true;
}
