/*
 * Resolves a call given as text to something on a target object and runs it. SetActive and Destroy
 * are answered by the object itself; other names go to the first live component whose reflected
 * type has the method. Checking a call and running it use the same two lookups, so both agree on
 * the receiver. A LevelEvent sends its stored calls through invokeCall in order, then runs its
 * listeners.
 */
#include "engine/core/level_event.h"

#include "engine/core/engine.h"

namespace dusk {

void EventCall::reflect(Reflector<EventCall>& r) {
    r.field("target", &EventCall::target);
    r.field("component", &EventCall::component);
    r.field("method", &EventCall::method);
    r.field("argument", &EventCall::argument);
}

namespace {

// With no component named, these win over a component method of the same name; naming a component
// type goes past them.
bool isObjectMethod(std::string_view component, std::string_view method) {
    return (component.empty() || component == "GameObject") && (method == "SetActive" || method == "Destroy");
}

Component* findReceiver(const GameObject& target, std::string_view component, std::string_view method) {
    for (auto& c : target.components()) {
        if (c->destroyed()) continue;
        if (!component.empty()) {
            bool matches = false;
            // Walks the base chain, so a call that names a base type also finds components derived
            // from it.
            for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
                if (t->name == component) matches = true;
            if (!matches) continue;
        }
        if (c->typeInfo().findMethod(method)) return c.get();
    }
    return nullptr;
}

}  // namespace

const MethodInfo* callMethod(const GameObject& target, std::string_view component, std::string_view method) {
    if (isObjectMethod(component, method)) return nullptr;
    Component* c = findReceiver(target, component, method);
    return c ? c->typeInfo().findMethod(method) : nullptr;
}

bool callExists(const GameObject& target, std::string_view component, std::string_view method) {
    return isObjectMethod(component, method) || findReceiver(target, component, method) != nullptr;
}

Value invokeCall(GameObject& target, std::string_view component, std::string_view method, const Value& arg) {
    if (isObjectMethod(component, method)) {
        if (method == "SetActive") target.setActive(arg.asBool());
        else target.engine().destroy(target);
        return {};
    }
    Component* c = findReceiver(target, component, method);
    if (!c)
        throw TypeError("'" + target.path() + "' has no method '" + std::string(method) + "'" +
                        (component.empty() ? "" : " on " + std::string(component)));
    // Cannot be null here: findReceiver returns a component only if its type has the method.
    return c->typeInfo().findMethod(method)->invoke(c, arg);
}

void LevelEvent::invoke(const Value& dynamicArgument) const {
    // Copies: a call may change this event (a listener removing itself, a level reload).
    auto calls = this->calls;
    auto listeners = listeners_;
    for (auto& call : calls) {
        GameObject* t = call.target.get();
        // Checked before each call, since an earlier one in this loop may have destroyed a later
        // one's target.
        if (!t || t->destroyed()) continue;
        invokeCall(*t, call.component, call.method, call.argument.isNone() ? dynamicArgument : call.argument);
    }
    for (auto& l : listeners) l(dynamicArgument);
}

}  // namespace dusk
