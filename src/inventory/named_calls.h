#pragma once
// Calls into components this library does not link (the player's health, the HUD, the
// flashlight, the menu labels), by registered type and method name, the way a level event
// reaches them. A partner that is missing, or lacks the method, is a quiet no-op: the
// inventory works on its own in any level.
#include "engine/core/core.h"

#include <optional>
#include <string_view>

namespace named {

// Runs `method` on `target`; nullopt when there is no target or no such method.
std::optional<dusk::Value> call(dusk::Component* target, std::string_view method, const dusk::Value& arg = {});
// The component of that registered type on `object`, or null.
dusk::Component* find(dusk::GameObject* object, std::string_view typeName);
// A bool field, or `fallback` when there is no target or no such field.
bool boolField(const dusk::Component* target, std::string_view field, bool fallback);
// The game manager's warning notification (the HUD shows it upper-cased), as a message to
// its object, so whatever answers "WarningMessage" there shows it.
void warning(dusk::Component* gameManager, std::string_view text);
// The label colour of a button whose first child carries the menu's colour component.
void resetLabelColor(dusk::GameObject* button);

}  // namespace named
