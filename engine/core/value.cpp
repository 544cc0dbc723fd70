/*
 * Reads and edits what a Value holds. The as-methods return the content or end in wrong(), which
 * throws a TypeError naming both the wanted and the held kind. Nothing is a special case: asObject
 * and asComponent turn it into null, while list(), map() and set() first replace it with an empty
 * container, so nested data can grow from a default Value.
 */
#include "engine/core/value.h"

#include <cmath>

namespace dusk {

namespace {
[[noreturn]] void wrong(const Value& v, const char* wanted) {
    throw TypeError(std::string("expected ") + wanted + ", got " + v.kindName());
}
}  // namespace

bool Value::asBool() const {
    if (auto* b = std::get_if<bool>(&data)) return *b;
    wrong(*this, "true or false");
}

std::int64_t Value::asInt() const {
    if (auto* i = std::get_if<std::int64_t>(&data)) return *i;
    if (auto* d = std::get_if<double>(&data)) {
        // Only a finite double without a fraction passes: 3.0 gives 3, while 2.5 throws. Infinity
        // equals its own floor, so the finite check is what keeps it out.
        if (std::isfinite(*d) && std::floor(*d) == *d) return static_cast<std::int64_t>(*d);
    }
    wrong(*this, "a whole number");
}

double Value::asNumber() const {
    if (auto* i = std::get_if<std::int64_t>(&data)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&data)) return *d;
    wrong(*this, "a number");
}

const std::string& Value::asString() const {
    if (auto* s = std::get_if<std::string>(&data)) return *s;
    wrong(*this, "text");
}

GameObject* Value::asObject() const {
    if (isNone()) return nullptr;
    if (auto* o = std::get_if<ObjectLink>(&data)) return o->object;
    wrong(*this, "an object");
}

Component* Value::asComponent() const {
    if (isNone()) return nullptr;
    if (auto* c = std::get_if<ComponentLink>(&data)) return c->component;
    wrong(*this, "a component");
}

const ValueList& Value::asList() const {
    if (auto* l = std::get_if<ValueList>(&data)) return *l;
    wrong(*this, "a list");
}

const ValueMap& Value::asMap() const {
    if (auto* m = std::get_if<ValueMap>(&data)) return *m;
    wrong(*this, "a set of fields");
}

ValueList& Value::list() {
    if (isNone()) data = ValueList{};
    if (auto* l = std::get_if<ValueList>(&data)) return *l;
    wrong(*this, "a list");
}

ValueMap& Value::map() {
    if (isNone()) data = ValueMap{};
    if (auto* m = std::get_if<ValueMap>(&data)) return *m;
    wrong(*this, "a set of fields");
}

const Value* Value::find(std::string_view key) const {
    auto* m = std::get_if<ValueMap>(&data);
    if (!m) return nullptr;
    // The returned pointer leads into the map's vector, so adding a field may invalidate it.
    for (auto& [k, v] : *m)
        if (k == key) return &v;
    return nullptr;
}

void Value::set(std::string key, Value v) {
    auto& m = map();
    for (auto& [k, old] : m)
        if (k == key) {
            // Overwriting in place keeps keys unique and leaves a field where it was first set.
            old = std::move(v);
            return;
        }
    m.emplace_back(std::move(key), std::move(v));
}

const char* Value::kindName() const {
    // The cases follow the order of the alternatives in Storage, so a kind inserted there shifts
    // the numbers after it.
    switch (data.index()) {
        case 0: return "nothing";
        case 1: return "true or false";
        case 2: return "a whole number";
        case 3: return "a number";
        case 4: return "text";
        case 5: return "an object";
        case 6: return "a component";
        case 7: return "a list";
        default: return "a set of fields";
    }
}

bool Value::operator==(const Value& other) const {
    // Whole numbers and doubles are different alternatives, so the variant alone would call 1 and
    // 1.0 unequal; this makes them equal, also inside lists and maps.
    if (isNumber() && other.isNumber()) return asNumber() == other.asNumber();
    return data == other.data;
}

}  // namespace dusk
