/*
 * Finds the player's components by type name or through the script registry's reference fields,
 * and reads or switches them by reflection. Each lookup gives null for an absent part and the
 * setters ignore null, so results can be chained unchecked.
 */
#include "src/game/player_locks.h"

namespace {
dusk::Component* onObject(dusk::GameObject* o, std::string_view type) { return o ? o->getComponent(type) : nullptr; }
}  // namespace

dusk::Component* PlayerLocks::lookComponent() const { return onObject(look, kLook); }

// The registry's link wins; the look object is searched only when the registry, the field or its
// target is absent.
dusk::Component* PlayerLocks::leanComponent() const {
    if (dusk::Component* c = linked(scripts, "pFunctions")) return c;
    return onObject(look, kLean);
}

dusk::Component* PlayerLocks::interaction() const { return onObject(look, kInteract); }

dusk::Component* PlayerLocks::controller() const { return onObject(player, kController); }

dusk::Component* PlayerLocks::blur(std::string_view field) const { return linked(scripts, field); }

void PlayerLocks::setEnabled(dusk::Component* c, bool on) {
    if (c) c->setEnabled(on);
}

void PlayerLocks::setFlag(dusk::Component* c, std::string_view field, bool value) {
    if (c && c->typeInfo().findField(field)) dusk::setField(*c, field, value);
}

// An empty result means no component, no such field or a value that is not a bool, which callers
// can tell apart from a real false.
std::optional<bool> PlayerLocks::flag(const dusk::Component* c, std::string_view field) {
    if (!c || !c->typeInfo().findField(field)) return std::nullopt;
    dusk::Value v = dusk::getField(*c, field);
    if (!v.isBool()) return std::nullopt;
    return v.asBool();
}

// The field is looked up in the type information before it is read, so a name the type lacks gives
// null.
dusk::Component* PlayerLocks::linked(const dusk::Component* c, std::string_view field) {
    if (!c || !c->typeInfo().findField(field)) return nullptr;
    dusk::Value v = dusk::getField(*c, field);
    return v.isComponent() ? v.asComponent() : nullptr;
}
