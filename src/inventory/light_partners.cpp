/*
 * Finds partners, drives clips and prepares saved text for the held items. The two searches go
 * from the preferred place to a fallback and return null when both fail. Playing a clip and asking
 * whether one runs both go through clipPlayer, so an item without a player simply counts as not
 * playing. Nothing is cached, so a call sees the objects as they are now.
 */
#include "src/inventory/light_partners.h"

#include "src/inventory/inventory.h"
#include "src/inventory/item_switcher.h"

#include "src/game/save_helper.h"
#include "src/game/script_manager.h"

#include <charconv>

namespace light_items {

Inventory* inventoryOf(const ScriptManager* scripts) {
    if (!scripts) return nullptr;
    // A reference that is empty or not an Inventory falls through to the game manager's object.
    if (auto* inv = dynamic_cast<Inventory*>(scripts->inventory.get())) return inv;
    return scripts->GameManager ? scripts->GameManager->getComponent<Inventory>() : nullptr;
}

ItemSwitcher* switcherAbove(dusk::GameObject& heldItem) {
    dusk::GameObject* parent = heldItem.parent();
    if (!parent) return nullptr;
    if (auto* s = parent->getComponent<ItemSwitcher>()) return s;
    dusk::GameObject* grand = parent->parent();
    return grand ? grand->getComponent<ItemSwitcher>() : nullptr;
}

dusk::Animation* clipPlayer(const dusk::GameObject* visible) {
    return visible ? visible->getComponent<dusk::Animation>() : nullptr;
}

bool playing(const dusk::GameObject* visible) {
    const dusk::Animation* a = clipPlayer(visible);
    return a && a->isPlaying();
}

void play(dusk::GameObject* visible, const std::string& clip) {
    if (dusk::Animation* a = clipPlayer(visible)) a->play(clip);
}

void setActive(dusk::GameObject* object, bool on) {
    if (object) object->setActive(on);
}

bool activeSelf(const dusk::GameObject* object) { return object && object->activeSelf(); }

std::string decimalText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars ignores the locale, so 0.5f gives "0.5" with a point everywhere.
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void handToRelay(dusk::GameObject& object, std::vector<std::string> texts) {
    if (auto* relay = object.getComponent<SaveHelper>()) relay->SetValues(texts);
}

}  // namespace light_items
