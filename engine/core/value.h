#pragma once
// A dynamically typed value: what reflected fields, message arguments and level-event
// arguments are exchanged as. Links to objects and components are plain pointers because a
// Value only lives while it is being handed over; anything kept holds a Ref instead.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dusk {

class GameObject;
class Component;
struct Value;

using ValueList = std::vector<Value>;
using ValueMap = std::vector<std::pair<std::string, Value>>;

struct ObjectLink {
    GameObject* object = nullptr;
    bool operator==(const ObjectLink&) const = default;
};
struct ComponentLink {
    Component* component = nullptr;
    bool operator==(const ComponentLink&) const = default;
};

// Thrown when a value does not have the shape a field or argument expects.
class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Value {
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, ObjectLink,
                                 ComponentLink, ValueList, ValueMap>;
    Storage data;

    Value() = default;
    Value(bool b) : data(b) {}
    Value(int i) : data(std::int64_t{i}) {}
    Value(std::int64_t i) : data(i) {}
    Value(float f) : data(double{f}) {}
    Value(double d) : data(d) {}
    Value(const char* s) : data(std::string(s)) {}
    Value(std::string s) : data(std::move(s)) {}
    Value(ObjectLink o) : data(o) {}
    Value(ComponentLink c) : data(c) {}
    Value(ValueList l) : data(std::move(l)) {}
    Value(ValueMap m) : data(std::move(m)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(data); }
    bool isBool() const { return std::holds_alternative<bool>(data); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(data); }
    bool isFloat() const { return std::holds_alternative<double>(data); }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return std::holds_alternative<std::string>(data); }
    bool isObject() const { return std::holds_alternative<ObjectLink>(data); }
    bool isComponent() const { return std::holds_alternative<ComponentLink>(data); }
    bool isList() const { return std::holds_alternative<ValueList>(data); }
    bool isMap() const { return std::holds_alternative<ValueMap>(data); }

    bool asBool() const;
    std::int64_t asInt() const;
    double asNumber() const;
    const std::string& asString() const;
    GameObject* asObject() const;
    Component* asComponent() const;
    const ValueList& asList() const;
    const ValueMap& asMap() const;
    ValueList& list();
    ValueMap& map();

    // Map lookup; null when absent.
    const Value* find(std::string_view key) const;
    void set(std::string key, Value v);

    // A short name of the held kind, for error messages ("number", "text", ...).
    const char* kindName() const;

    bool operator==(const Value& other) const;
};

}  // namespace dusk
