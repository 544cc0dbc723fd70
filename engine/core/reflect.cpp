/*
 * Holds the parts of reflection that need no template: the name lookups in enums and types, the
 * registry, the wording of type descriptions, and the conversions that touch engine classes.
 * Tables are filled through addField and addMethod, which keep a vector in registration order and
 * a name index in step. Later lookups go through the index to the stored closures, as getField and
 * setField do for a component. Input that does not fit is reported as a TypeError.
 */
#include "engine/core/reflect.h"

#include "engine/core/engine.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <limits>

namespace dusk {

const std::string* EnumInfo::nameOf(std::int64_t value) const {
    // If two members share a value, the first one listed gives the name.
    for (auto& [n, v] : members)
        if (v == value) return &n;
    return nullptr;
}

std::optional<std::int64_t> EnumInfo::valueOf(std::string_view name) const {
    for (auto& [n, v] : members)
        if (n == name) return v;
    return std::nullopt;
}

// Strips the prefixes in this order: "::dusk::LightType" loses "::" and then "dusk::". A nested
// name such as "Door::type" has neither in front and stays whole.
EnumInfo makeEnumInfo(std::string name, std::vector<std::pair<std::string, std::int64_t>> members) {
    // Error messages speak the level designer's words: "LightType", not "dusk::LightType".
    for (std::string_view prefix : {"::", "dusk::"})
        if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    return EnumInfo{std::move(name), std::move(members)};
}

// Recurses through `element`, so a list of Vec3 reads "a list of [x, y, z]". Without an enum, type
// or asset kind it falls back to a general word.
std::string TypeDesc::describe() const {
    switch (kind) {
        case Kind::Any: return "any value";
        case Kind::Bool: return "true or false";
        case Kind::Int: return "a whole number";
        case Kind::Float: return "a number";
        case Kind::String: return "text";
        case Kind::Vec2: return "[x, y]";
        case Kind::Vec3: return "[x, y, z]";
        case Kind::Vec4: return "[x, y, z, w]";
        case Kind::Quat: return "a rotation [x, y, z, w]";
        case Kind::Color: return "a colour [r, g, b, a]";
        case Kind::Enum: return "a " + (enumInfo ? enumInfo->name : std::string("member")) + " name";
        case Kind::Object: return "an object path";
        case Kind::Component: return "a path to a " + (typeInfo() ? typeInfo()->name : std::string("component"));
        case Kind::Asset: return "the name of a " + (assetKind.empty() ? std::string("asset") : assetKind);
        case Kind::List: return "a list of " + (element ? element->describe() : std::string("values"));
        case Kind::Map: return "a set of named " + (element ? element->describe() : std::string("values"));
        case Kind::Struct: return "a " + (typeInfo() ? typeInfo()->name : std::string("record"));
        case Kind::Event: return "a level event (a list of calls)";
    }
    return "a value";
}

void TypeInfo::addField(FieldInfo f) {
    auto it = fieldIndex_.find(f.name);
    if (it != fieldIndex_.end()) {
        // Replacing in place keeps the position the field had, so the order of fields does not
        // change.
        fields[it->second] = std::move(f);  // a subclass re-registers a base field
        return;
    }
    // Must come before push_back: the current size is the position the field is about to take, and
    // f.name is still intact. The index stores positions and not pointers because push_back may
    // move the elements.
    fieldIndex_.emplace(f.name, fields.size());
    fields.push_back(std::move(f));
}

// Follows the same rule as addField, so a subclass method registered after base() replaces the
// copy taken from the base.
void TypeInfo::addMethod(MethodInfo m) {
    auto it = methodIndex_.find(m.name);
    if (it != methodIndex_.end()) {
        methods[it->second] = std::move(m);
        return;
    }
    methodIndex_.emplace(m.name, methods.size());
    methods.push_back(std::move(m));
}

// The result points into `fields`, so it holds only until another field is added.
const FieldInfo* TypeInfo::findField(std::string_view name) const {
    auto it = fieldIndex_.find(std::string(name));
    return it == fieldIndex_.end() ? nullptr : &fields[it->second];
}

const MethodInfo* TypeInfo::findMethod(std::string_view name) const {
    auto it = methodIndex_.find(std::string(name));
    return it == methodIndex_.end() ? nullptr : &methods[it->second];
}

bool TypeInfo::isA(const TypeInfo& other) const {
    // Compares addresses, which works because typeOf builds one TypeInfo per type. A type counts
    // as being itself.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::add(const TypeInfo& type) {
    // emplace leaves an existing entry alone, so adding the same type again changes nothing and a
    // clash keeps the first type.
    auto [at, fresh] = types_.emplace(type.name, &type);
    if (!fresh && at->second != &type)
        throw std::logic_error("two component types are registered as '" + type.name + "': " + at->second->cppName +
                               " and " + type.cppName + "; rename one of them");
}

void TypeRegistry::replace(const TypeInfo& type) { types_[type.name] = &type; }

namespace detail {
std::string demangle(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the mangled name is used as it is. The demangler's buffer comes from
    // malloc, hence std::free, which accepts null.
    std::string out = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return out;
}
}  // namespace detail

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

// Comes out sorted by name, since types_ is an ordered map.
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types_) out.push_back(t);
    return out;
}

int Codec<int>::decode(const Value& v) {
    std::int64_t i = v.asInt();
    // Checked in 64 bits before narrowing, so 3000000000 is an error and not a wrapped number.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        throw TypeError(std::to_string(i) + " is too large");
    return static_cast<int>(i);
}

Ref<GameObject> Codec<Ref<GameObject>>::decode(const Value& v) {
    if (v.isNone()) return {};
    // A component link is accepted too and stands for the object that holds the component.
    if (v.isComponent()) {
        Component* c = v.asComponent();
        return c ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>();
    }
    return Ref<GameObject>(v.asObject());
}

namespace detail {

Value encodeFloats(const float* f, int n) {
    ValueList l;
    for (int i = 0; i < n; ++i) l.emplace_back(static_cast<double>(f[i]));
    return l;
}

void decodeFloats(const Value& v, float* f, int n) {
    const ValueList& l = v.asList();
    // The count has to match exactly: a Vec3 written as [1, 2] fails with "expected 3 numbers, got
    // 2".
    if (static_cast<int>(l.size()) != n)
        throw TypeError("expected " + std::to_string(n) + " numbers, got " + std::to_string(l.size()));
    for (int i = 0; i < n; ++i) {
        double d = l[i].asNumber();
        if (!std::isfinite(d)) throw TypeError("expected a finite number");
        f[i] = static_cast<float>(d);
    }
}

void startReturnedRoutine(void* self, bool isComponent, Routine r) {
    if (!isComponent) return;  // records have no one to run a sequence
    // Relies on `self` having been a Component* before it became void*, as in Reflector::mself.
    static_cast<Component*>(self)->startCoroutine(std::move(r));
}

// typeOf calls this before T::reflect, so "enabled" comes first among a component's fields. The
// setter goes through setEnabled, so whatever that does on a change also happens for writes by
// name.
void addComponentBaseFields(TypeInfo& info) {
    FieldInfo f;
    f.name = "enabled";
    f.type = {Kind::Bool};
    f.defaultValue = true;
    f.get = [](const void* self) { return Value(static_cast<const Component*>(self)->enabled()); };
    f.set = [](void* self, const Value& v) { static_cast<Component*>(self)->setEnabled(v.asBool()); };
    info.addField(std::move(f));
}

}  // namespace detail

Value getField(const Component& c, std::string_view field) {
    // typeInfo() is virtual, so fields of the derived class are found through a plain Component
    // reference.
    const FieldInfo* f = c.typeInfo().findField(field);
    if (!f) throw TypeError(std::string(c.typeName()) + " has no field '" + std::string(field) + "'");
    return f->get(&c);
}

void setField(Component& c, std::string_view field, const Value& v) {
    const FieldInfo* f = c.typeInfo().findField(field);
    if (!f) throw TypeError(std::string(c.typeName()) + " has no field '" + std::string(field) + "'");
    f->set(&c, v);
}

}  // namespace dusk
