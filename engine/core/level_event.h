#pragma once
// Level events: an ordered list of calls (target object, optional component type, method
// name, optional argument) set in the level, plus listeners added in code. Buttons, sliders,
// triggers, keypads, levers and valves fire them.
#include "engine/core/reflect.h"

#include <functional>
#include <string>
#include <vector>

namespace dusk {

struct EventCall {
    DUSK_STRUCT(EventCall)
    Ref<GameObject> target;
    std::string component;  // a type name; empty: the object itself or its first component with the method
    std::string method;
    Value argument;         // none: the event's own argument (a slider's value, ...) if it has one
};

class LevelEvent {
public:
    std::vector<EventCall> calls;

    // Runs every call in order, then every listener. `dynamicArgument` is what the firing
    // widget passes (a slider's value, a toggle's state); calls with an argument of their
    // own use that instead. A call whose target is gone is skipped. Errors propagate.
    void invoke(const Value& dynamicArgument = {}) const;
    void addListener(std::function<void(const Value&)> listener) { listeners_.push_back(std::move(listener)); }
    void addListener(std::function<void()> listener) {
        listeners_.push_back([l = std::move(listener)](const Value&) { l(); });
    }
    void removeAllListeners() { listeners_.clear(); }
    bool empty() const { return calls.empty() && listeners_.empty(); }

private:
    std::vector<std::function<void(const Value&)>> listeners_;
};

// Runs one call now, the way a level event does, and returns what the method returned
// (none for methods without a result); throws TypeError when the method is unknown. The
// `GameObject` methods every object answers: "SetActive" (bool), "Destroy".
Value invokeCall(GameObject& target, std::string_view component, std::string_view method, const Value& arg);
// Whether `method` exists on that target (for validating levels).
bool callExists(const GameObject& target, std::string_view component, std::string_view method);
// The method a call would run; null for the object's own methods and for unknown ones.
const MethodInfo* callMethod(const GameObject& target, std::string_view component, std::string_view method);

template <>
struct Codec<LevelEvent> {
    static TypeDesc desc() {
        TypeDesc d{Kind::Event};
        d.element = std::make_shared<TypeDesc>(Codec<EventCall>::desc());
        return d;
    }
    static Value encode(const LevelEvent& e) { return Codec<std::vector<EventCall>>::encode(e.calls); }
    static LevelEvent decode(const Value& v) {
        LevelEvent e;
        e.calls = Codec<std::vector<EventCall>>::decode(v);
        return e;
    }
};

}  // namespace dusk
