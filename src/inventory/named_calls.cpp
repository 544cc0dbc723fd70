/*
 * Looks up methods, fields and components by their registered names and does nothing, or returns a
 * fallback, when a link is missing. The lookups nest: call accepts the null that find may return.
 */
#include "src/inventory/named_calls.h"

#include <string>

namespace named {

std::optional<dusk::Value> call(dusk::Component* target, std::string_view method, const dusk::Value& arg) {
    if (!target) return std::nullopt;
    const dusk::MethodInfo* m = target->typeInfo().findMethod(method);
    if (!m) return std::nullopt;
    return m->invoke(static_cast<void*>(target), arg);
}

dusk::Component* find(dusk::GameObject* object, std::string_view typeName) {
    return object ? object->getComponent(typeName) : nullptr;
}

bool boolField(const dusk::Component* target, std::string_view field, bool fallback) {
    // Both a null target and an unknown field end here, before the target is dereferenced for
    // getField.
    if (!target || !target->typeInfo().findField(field)) return fallback;
    return dusk::getField(*target, field).asBool();
}

void warning(dusk::Component* gameManager, std::string_view text) {
    if (gameManager) gameManager->gameObject().sendMessage("WarningMessage", dusk::Value(std::string(text)));
}

void resetLabelColor(dusk::GameObject* button) {
    if (!button) return;
    call(find(button->child(0), "MenuEvents"), "ChangeTextColor", dusk::Value("Black"));
}

}  // namespace named
