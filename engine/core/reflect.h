/*
 * Builds for a C++ type a runtime table of named fields and methods that are read, written and
 * called through a common Value. typeOf<T>() makes the table on first use: it constructs a
 * prototype for the defaults, adds the component basics and lets T::reflect fill in the rest. The
 * Reflector turns member pointers into closures over a void* self, and Codec converts between the
 * C++ type and Value in both directions. TypeRegistry stands apart and finds tables by name for
 * types that were added to it.
 */
#pragma once
// Reflection: each component (or plain record type) declares its fields and named methods
// once, next to the class. That one registration serves level files, template copies,
// messages, level events, button clicks, animation events and the inspector.
//
//   class Lamp : public dusk::Component {
//       DUSK_COMPONENT(Lamp)
//   public:
//       float intensity = 1.5f;          // the default lives here
//       void SwitchOn();
//   };
//   void Lamp::reflect(dusk::Reflector<Lamp>& r) {
//       r.field("intensity", &Lamp::intensity);
//       r.method("SwitchOn", &Lamp::SwitchOn);
//   }
//
// Registration by name (for level files) is explicit: dusk::registerComponent<Lamp>().
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <unordered_map>
#include <vector>

namespace dusk {

// Tells how a Value is meant to be read. Shapes overlap: Vec4, Quat and Color are each four
// numbers, so the kind is what tells them apart.
enum class Kind {
    Any,        // any Value
    Bool,
    Int,
    Float,
    String,
    Vec2,       // [x, y]
    Vec3,       // [x, y, z]
    Vec4,       // [x, y, z, w]
    Quat,       // [x, y, z, w]
    Color,      // [r, g, b, a]
    Enum,       // a member name
    Object,     // a link to an object
    Component,  // a link to a component (of `typeInfo`, or any when null)
    Asset,      // an asset name (of `assetKind`)
    List,       // of `element`
    Map,        // text keys to `element`
    Struct,     // fields of `typeInfo`
    Event,      // a level event: a list of calls
};

// Lookups run through the members in listed order and take the first match, so an alias is written
// back under the name listed first.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> members;
    const std::string* nameOf(std::int64_t value) const;
    std::optional<std::int64_t> valueOf(std::string_view name) const;
};

// Describes a type as a small tree: a list of lists has a List whose element is a List, whose
// element is the inner type.
struct TypeDesc {
    TypeDesc() = default;
    TypeDesc(Kind k, const EnumInfo* e = nullptr, const TypeInfo& (*fn)() = nullptr)
        : kind(k), enumInfo(e), typeFn(fn) {}
    Kind kind = Kind::Any;
    // Not owned; the codecs point it at the static table in EnumTraits.
    const EnumInfo* enumInfo = nullptr;
    // Looked up when needed, so two components may refer to each other.
    const TypeInfo& (*typeFn)() = nullptr;
    // Held by pointer because a TypeDesc cannot contain itself by value. Copies of a description
    // share this subtree, which is why it is const.
    std::shared_ptr<const TypeDesc> element;
    std::string assetKind;
    // May build the other type's table on first use, so it should not be called for a type whose
    // own reflect is still running.
    const TypeInfo* typeInfo() const { return typeFn ? &typeFn() : nullptr; }
    // "float", "list of text", "Collider", ... for error messages and docs.
    std::string describe() const;
};

// The closures cast `self` without checking it, so a caller has to pass an instance of the type
// that owns this field, or of one derived from it.
struct FieldInfo {
    std::string name;
    TypeDesc type;
    Value defaultValue;
    // `self` points at the Component subobject for components, at the record for structs.
    std::function<Value(const void* self)> get;
    // The Reflector's setters decode before they assign, so a value the codec refuses throws and
    // leaves the field as it was.
    std::function<void(void* self, const Value&)> set;
};

// `invoke` has the same shape for all methods. One without an argument ignores the Value, and one
// with several expects them as a list.
struct MethodInfo {
    std::string name;
    std::optional<TypeDesc> argument;  // none: takes no argument
    bool hasResult = false;            // returns something (a count, a check), shown by --call
    // Returns the method's result when it has one that can be shown.
    std::function<Value(void* self, const Value& arg)> invoke;
};

// One table per reflected type. Pointers to it are kept by the registry and by derived types, so
// it has to stay at one address for as long as they do.
class TypeInfo {
public:
    std::string name;
    std::string cppName;  // the C++ class, for telling two types of one name apart
    // Set by Reflector::base<B>(). A C++ base class that is not passed there is missing from this
    // chain, so isA and a level event naming that base do not match.
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    // Add through addField: an entry pushed straight into the vector would be listed but not found
    // by name.
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Left empty for abstract types and those without a default constructor, so test it before
    // calling.
    std::function<std::shared_ptr<Component>()> create;  // components that can be made
    // Says which frame callbacks the type overrides; typeOf fills it in at compile time's
    // direction, without an instance.
    unsigned callbacks = 0;                                // CallbackMask bits

    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    bool isA(const TypeInfo& other) const;

    void addField(FieldInfo f);
    void addMethod(MethodInfo m);

private:
    std::unordered_map<std::string, size_t> fieldIndex_;
    std::unordered_map<std::string, size_t> methodIndex_;
};

namespace CallbackMask {
// Separate bits that combine: a type overriding update and onGUI has 1 | 8 = 9.
enum : unsigned { Update = 1, LateUpdate = 2, FixedUpdate = 4, GUI = 8 };
}

// Name → type, for level files, the inspector and the console.
class TypeRegistry {
public:
    static TypeRegistry& instance();
    // Throws std::logic_error when another type already has this name: a level naming it
    // would silently get whichever registered last.
    void add(const TypeInfo& type);
    // Takes the name over on purpose (a test's stand-in for a game type).
    void replace(const TypeInfo& type);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

private:
    // Holds the tables without owning them, which works because typeOf never frees what it builds.
    // std::less<> lets find look up a string_view without making a string first.
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

// ---- codecs: C++ value <-> Value -------------------------------------------------------

template <class T, class Enable = void>
struct Codec;  // specialised per type; a missing one is a compile error at registration

// Has no general definition, so using an enum as a field without DUSK_ENUM or a specialisation of
// its own fails to compile.
template <class E>
struct EnumTraits;  // specialised with DUSK_ENUM

// Lets the static_asserts below name the problem in plain words. The result type of decode is left
// open; encode has to give exactly a Value.
template <class T>
concept HasCodec = requires(const T& t, const Value& v) {
    { Codec<T>::desc() } -> std::same_as<TypeDesc>;
    { Codec<T>::encode(t) } -> std::same_as<Value>;
    { Codec<T>::decode(v) };
};

// Recognises records by the kTypeName that DUSK_STRUCT adds. DUSK_COMPONENT adds one too, so
// components are ruled out here; they are linked through Ref and not copied as values.
template <class T>
concept ReflectedStruct = requires { T::kTypeName; } && !std::is_base_of_v<Component, T>;

template <>
struct Codec<bool> {
    static TypeDesc desc() { return {Kind::Bool}; }
    static Value encode(bool b) { return b; }
    static bool decode(const Value& v) { return v.asBool(); }
};
template <>
struct Codec<int> {
    static TypeDesc desc() { return {Kind::Int}; }
    static Value encode(int i) { return i; }
    static int decode(const Value& v);
};
template <>
struct Codec<float> {
    static TypeDesc desc() { return {Kind::Float}; }
    static Value encode(float f) { return f; }
    // Goes through asNumber and then narrows, so a float field keeps float precision of what the
    // Value holds.
    static float decode(const Value& v) { return static_cast<float>(v.asNumber()); }
};
template <>
struct Codec<double> {
    static TypeDesc desc() { return {Kind::Float}; }
    static Value encode(double d) { return d; }
    static double decode(const Value& v) { return v.asNumber(); }
};
template <>
struct Codec<std::string> {
    static TypeDesc desc() { return {Kind::String}; }
    static Value encode(const std::string& s) { return s; }
    static std::string decode(const Value& v) {
        // None reads as empty text and not as an error.
        if (v.isNone()) return {};
        return v.asString();
    }
};
template <>
struct Codec<Value> {
    // Passes the Value through untouched, for fields and arguments whose type is left to the
    // receiver.
    static TypeDesc desc() { return {Kind::Any}; }
    static Value encode(const Value& v) { return v; }
    static Value decode(const Value& v) { return v; }
};

// A result that may be missing (a key not in the file) shows as none.
template <class T>
    requires HasCodec<T>
struct Codec<std::optional<T>> {
    // Described as a plain T, so the description does not show that none is accepted.
    static TypeDesc desc() { return Codec<T>::desc(); }
    static Value encode(const std::optional<T>& o) { return o ? Codec<T>::encode(*o) : Value{}; }
    static std::optional<T> decode(const Value& v) {
        // None is caught before T's codec sees it. An optional string therefore becomes nullopt,
        // where the plain string codec would give empty text.
        if (v.isNone()) return std::nullopt;
        return Codec<T>::decode(v);
    }
};

namespace detail {
Value encodeFloats(const float* f, int n);
void decodeFloats(const Value& v, float* f, int n);
}  // namespace detail

template <>
struct Codec<glm::vec2> {
    static TypeDesc desc() { return {Kind::Vec2}; }
    // Reads the components as consecutive floats starting at x, which relies on glm storing them
    // side by side in that order. The other vector codecs do the same.
    static Value encode(const glm::vec2& v) { return detail::encodeFloats(&v.x, 2); }
    static glm::vec2 decode(const Value& v) {
        glm::vec2 r;
        detail::decodeFloats(v, &r.x, 2);
        return r;
    }
};
template <>
struct Codec<glm::vec3> {
    static TypeDesc desc() { return {Kind::Vec3}; }
    static Value encode(const glm::vec3& v) { return detail::encodeFloats(&v.x, 3); }
    static glm::vec3 decode(const Value& v) {
        glm::vec3 r;
        detail::decodeFloats(v, &r.x, 3);
        return r;
    }
};
template <>
struct Codec<glm::vec4> {
    static TypeDesc desc() { return {Kind::Vec4}; }
    static Value encode(const glm::vec4& v) { return detail::encodeFloats(&v.x, 4); }
    static glm::vec4 decode(const Value& v) {
        glm::vec4 r;
        detail::decodeFloats(v, &r.x, 4);
        return r;
    }
};
template <>
struct Codec<glm::quat> {
    static TypeDesc desc() { return {Kind::Quat}; }
    static Value encode(const glm::quat& q) {
        // Copied out by name, so the written order is x, y, z, w whatever order glm uses in
        // memory.
        float f[4] = {q.x, q.y, q.z, q.w};
        return detail::encodeFloats(f, 4);
    }
    static glm::quat decode(const Value& v) {
        float f[4];
        detail::decodeFloats(v, f, 4);
        // This constructor takes w first, while the list has it last: [0, 0, 0, 1] becomes w = 1
        // with x, y and z zero, the identity rotation.
        return glm::quat(f[3], f[0], f[1], f[2]);
    }
};

template <class E>
    requires std::is_enum_v<E>
struct Codec<E> {
    static TypeDesc desc() { return {Kind::Enum, &EnumTraits<E>::info()}; }
    static Value encode(E e) {
        auto& info = EnumTraits<E>::info();
        if (auto* n = info.nameOf(static_cast<std::int64_t>(e))) return *n;
        // A value without a name is written as its number, so it still shows up in the output.
        return static_cast<std::int64_t>(e);
    }
    static E decode(const Value& v) {
        auto& info = EnumTraits<E>::info();
        if (v.isString()) {
            if (auto val = info.valueOf(v.asString())) return static_cast<E>(*val);
            throw TypeError("'" + v.asString() + "' is not a " + info.name);
        }
        auto i = v.asInt();
        // The cast to E would accept any integer, so the number has to match a member first.
        if (!info.nameOf(i)) throw TypeError(std::to_string(i) + " is not a " + info.name);
        return static_cast<E>(i);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static TypeDesc desc() {
        TypeDesc d{Kind::List};
        d.element = std::make_shared<TypeDesc>(Codec<T>::desc());
        return d;
    }
    static Value encode(const std::vector<T>& list) {
        ValueList out;
        out.reserve(list.size());
        for (auto& e : list) out.push_back(Codec<T>::encode(e));
        return out;
    }
    static std::vector<T> decode(const Value& v) {
        std::vector<T> out;
        // None reads as an empty list, so a field left as none does not fail.
        if (v.isNone()) return out;
        size_t i = 0;
        for (auto& e : v.asList()) {
            try {
                out.push_back(Codec<T>::decode(e));
            } catch (const TypeError& err) {
                // Puts the position, counted from 0, in front of the inner message. Nested lists
                // stack up as the error passes outwards: "item 2: item 0: ..." is the first entry
                // of the third list.
                throw TypeError("item " + std::to_string(i) + ": " + err.what());
            }
            ++i;
        }
        return out;
    }
};

template <class T>
struct Codec<std::map<std::string, T>> {
    static TypeDesc desc() {
        TypeDesc d{Kind::Map};
        d.element = std::make_shared<TypeDesc>(Codec<T>::desc());
        return d;
    }
    static Value encode(const std::map<std::string, T>& m) {
        ValueMap out;
        for (auto& [k, e] : m) out.emplace_back(k, Codec<T>::encode(e));
        return out;
    }
    static std::map<std::string, T> decode(const Value& v) {
        std::map<std::string, T> out;
        if (v.isNone()) return out;
        // If a key occurs twice, the later value wins.
        for (auto& [k, e] : v.asMap()) out[k] = Codec<T>::decode(e);
        return out;
    }
};

template <>
struct Codec<Ref<GameObject>> {
    static TypeDesc desc() { return {Kind::Object}; }
    // get() is null once the target is destroyed, so a dead ref is encoded as an empty link.
    static Value encode(const Ref<GameObject>& r) { return ObjectLink{r.get()}; }
    static Ref<GameObject> decode(const Value& v);
};

template <class T>
    requires std::is_base_of_v<Component, T>
struct Codec<Ref<T>> {
    // Stores the address of typeOf<T> without calling it. A call here would build T's table while
    // the holder's is still being built, and two types linking to each other would re-enter a
    // static that is not yet initialised.
    static TypeDesc desc() { return {Kind::Component, nullptr, &typeOf<T>}; }
    static Value encode(const Ref<T>& r) { return ComponentLink{r.get()}; }
    static Ref<T> decode(const Value& v) {
        if (v.isNone()) return {};
        // An object link is accepted as short for "its component of type T". A null link gives a
        // null ref, but an object without that component is an error.
        if (v.isObject()) {
            GameObject* o = v.asObject();
            if (!o) return {};
            if (T* t = o->getComponent<T>()) return Ref<T>(t);
            throw TypeError("object '" + o->name() + "' has no " + typeOf<T>().name);
        }
        Component* c = v.asComponent();
        if (!c) return {};
        // The Value carries just a Component*, so the real type is checked at run time; a mismatch
        // throws and does not quietly become a null ref.
        if (T* t = dynamic_cast<T*>(c)) return Ref<T>(t);
        throw TypeError("expected a " + typeOf<T>().name + ", got a " + std::string(c->typeName()));
    }
};

// A link to a component of any type ("Player/Look:ScriptManager"), for fields whose
// target type lives in a module the holder cannot see.
template <>
struct Codec<Ref<Component>> {
    static TypeDesc desc() { return {Kind::Component}; }
    static Value encode(const Ref<Component>& r) { return ComponentLink{r.get()}; }
    static Ref<Component> decode(const Value& v) {
        if (v.isNone()) return {};
        // An object alone is refused because, with any component type allowed, it does not say
        // which component is meant.
        if (v.isObject()) throw TypeError("a link to a component is written 'path:ComponentType'");
        return Ref<Component>(v.asComponent());
    }
};

template <ReflectedStruct T>
struct Codec<T> {
    static TypeDesc desc() { return {Kind::Struct, nullptr, &typeOf<T>}; }
    static Value encode(const T& t) {
        ValueMap out;
        // Writes the fields in registration order, including those still at their default.
        for (auto& f : typeOf<T>().fields) out.emplace_back(f.name, f.get(&t));
        return out;
    }
    static T decode(const Value& v) {
        // Starts from T's own defaults, so fields the map leaves out keep them, and none gives a
        // fully default record.
        T t{};
        if (v.isNone()) return t;
        auto& info = typeOf<T>();
        for (auto& [k, fv] : v.asMap()) {
            const FieldInfo* f = info.findField(k);
            // An unknown key is an error, so a misspelt field name does not pass unnoticed.
            if (!f) throw TypeError(info.name + " has no field '" + k + "'");
            try {
                f->set(&t, fv);
            } catch (const TypeError& err) {
                // Adds the key to the message, which together with the list codec spells out a
                // path: "item 1: target: ..." is the target of the second record in a list.
                throw TypeError(k + ": " + err.what());
            }
        }
        return t;
    }
};

// ---- registration -----------------------------------------------------------------------

namespace detail {
// Encodes a result that has a codec, and copies out the record behind a record pointer. Other
// types, such as a raw component pointer, give none; the method has still run by then.
template <class T>
Value resultOf(T&& r) {
    using R = std::decay_t<T>;
    if constexpr (HasCodec<R>) return Codec<R>::encode(r);
    else if constexpr (std::is_pointer_v<R> && ReflectedStruct<std::remove_cv_t<std::remove_pointer_t<R>>>)
        return r ? Codec<std::remove_cv_t<std::remove_pointer_t<R>>>::encode(*r) : Value{};  // a record, shown by value
    else return {};
}
// One element of a several-argument call's list.
template <class A>
A listArgument(const ValueList& list, size_t i) {
    try {
        return Codec<A>::decode(list[i]);
    } catch (const TypeError& e) {
        // Arguments are counted from 1 in messages, unlike list items, which count from 0.
        throw TypeError("argument " + std::to_string(i + 1) + ": " + e.what());
    }
}
// Starts a Routine returned by a named method on the component that owns it.
void startReturnedRoutine(void* self, bool isComponent, Routine r);
}  // namespace detail

// Lives only while typeOf<C>() runs C::reflect; what stays behind are the entries it adds to the
// TypeInfo. Its calls return *this so that they can be chained.
template <class C>
class Reflector {
public:
    explicit Reflector(TypeInfo& info, const C* prototype) : info_(info), proto_(prototype) {}

    template <class M, class Owner>
    Reflector& field(std::string name, M Owner::*member) {
        // Owner may be a base of C: for an inherited member, &C::member has the type of a pointer
        // into the base class, and Owner is deduced as that base.
        static_assert(std::is_base_of_v<Owner, C>, "field of another class");
        static_assert(HasCodec<M>, "no Codec for this field type");
        FieldInfo f;
        f.name = std::move(name);
        f.type = Codec<M>::desc();
        // Read from the prototype, so the initialiser in the class decides the default. Without a
        // prototype the default stays none.
        if (proto_) f.defaultValue = Codec<M>::encode(proto_->*member);
        // Captures the member pointer by value and not `this`, because the Reflector is gone long
        // before the closure runs. That is also why cself, mself and call are static.
        f.get = [member](const void* self) { return Codec<M>::encode(cself(self)->*member); };
        f.set = [member](void* self, const Value& v) { mself(self)->*member = Codec<M>::decode(v); };
        info_.addField(std::move(f));
        return *this;
    }

    // A field whose setter has side effects: reads and writes go through the accessors.
    template <class Getter, class Setter>
    Reflector& property(std::string name, Getter getter, Setter setter) {
        using M = std::decay_t<decltype((std::declval<const C&>().*getter)())>;
        static_assert(HasCodec<M>, "no Codec for this property type");
        FieldInfo f;
        f.name = std::move(name);
        f.type = Codec<M>::desc();
        // Runs the getter on the prototype, so the getter has to work on an instance that has
        // merely been constructed.
        if (proto_) f.defaultValue = Codec<M>::encode((proto_->*getter)());
        f.get = [getter](const void* self) { return Codec<M>::encode((cself(self)->*getter)()); };
        // Decoding comes first, so a refused value throws before the setter and its side effects
        // run.
        f.set = [setter](void* self, const Value& v) { (mself(self)->*setter)(Codec<M>::decode(v)); };
        info_.addField(std::move(f));
        return *this;
    }

    // Const and non-const methods have different pointer types, so each form needs an overload of
    // its own. The Value passed to a method without arguments is ignored.
    template <class R, class Owner>
    Reflector& method(std::string name, R (Owner::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.hasResult = returnsResult<R>();
        m.invoke = [fn](void* self, const Value&) -> Value { return call(self, [&](C* c) { return (c->*fn)(); }); };
        info_.addMethod(std::move(m));
        return *this;
    }
    template <class R, class Owner>
    Reflector& method(std::string name, R (Owner::*fn)() const) {
        MethodInfo m;
        m.name = std::move(name);
        m.hasResult = returnsResult<R>();
        m.invoke = [fn](void* self, const Value&) -> Value { return call(self, [&](C* c) { return (c->*fn)(); }); };
        info_.addMethod(std::move(m));
        return *this;
    }
    template <class R, class Owner, class A>
    Reflector& method(std::string name, R (Owner::*fn)(A)) {
        using Arg = std::decay_t<A>;
        static_assert(HasCodec<Arg>, "no Codec for this argument type");
        MethodInfo m;
        m.name = std::move(name);
        m.hasResult = returnsResult<R>();
        m.argument = Codec<Arg>::desc();
        m.invoke = [fn](void* self, const Value& arg) -> Value {
            // Decoded into a local of the decayed type, so a method taking const std::string& has
            // something to refer to during the call. It is gone when this closure returns, so a
            // method that returns a Routine should take its argument by value.
            Arg a = Codec<Arg>::decode(arg);
            return call(self, [&](C* c) { return (c->*fn)(a); });
        };
        info_.addMethod(std::move(m));
        return *this;
    }

    template <class R, class Owner, class A>
    Reflector& method(std::string name, R (Owner::*fn)(A) const) {
        using Arg = std::decay_t<A>;
        static_assert(HasCodec<Arg>, "no Codec for this argument type");
        MethodInfo m;
        m.name = std::move(name);
        m.hasResult = returnsResult<R>();
        m.argument = Codec<Arg>::desc();
        m.invoke = [fn](void* self, const Value& arg) -> Value {
            Arg a = Codec<Arg>::decode(arg);
            return call(self, [&](C* c) { return (c->*fn)(a); });
        };
        info_.addMethod(std::move(m));
        return *this;
    }

    // Several arguments arrive as one list, in order: Serialize takes ["Game", "Volume", "0.5"].
    template <class R, class Owner, class A0, class A1, class... As>
    Reflector& method(std::string name, R (Owner::*fn)(A0, A1, As...)) {
        // Needs at least two arguments to match, so it does not compete with the one-argument
        // overloads above. The lambda adapts the member pointer to a plain callable, which lets
        // const and non-const methods share listMethod.
        return listMethod<std::decay_t<A0>, std::decay_t<A1>, std::decay_t<As>...>(
            std::move(name), returnsResult<R>(), [fn](C* c, auto&... a) { return (c->*fn)(a...); });
    }
    template <class R, class Owner, class A0, class A1, class... As>
    Reflector& method(std::string name, R (Owner::*fn)(A0, A1, As...) const) {
        return listMethod<std::decay_t<A0>, std::decay_t<A1>, std::decay_t<As>...>(
            std::move(name), returnsResult<R>(), [fn](C* c, auto&... a) { return (c->*fn)(a...); });
    }

    // Takes over the fields and methods of a reflected base class.
    template <class B>
    Reflector& base() {
        static_assert(std::is_base_of_v<B, C>);
        const TypeInfo& b = typeOf<B>();
        // The copied closures cast `self` to B. Components get there through Component; a record
        // goes straight from void* to B, so there B has to sit at the start of the object.
        info_.base = &b;
        // Copies entries under their names, so call base() before registering the subclass's own;
        // the other way round, the base's entries would replace them. Defaults are copied as well,
        // so a subclass that starts an inherited field at another value has to register that field
        // again.
        for (auto& f : b.fields) info_.addField(f);
        for (auto& m : b.methods) info_.addMethod(m);
        return *this;
    }

private:
    static constexpr bool kIsComponent = std::is_base_of_v<Component, C>;
    // A void* has to be turned back into the pointer type it came from. Components arrive as
    // Component*, so they pass through that type, and the second cast adjusts the address if
    // Component is not the first base of C.
    static const C* cself(const void* p) {
        if constexpr (kIsComponent) return static_cast<const C*>(static_cast<const Component*>(p));
        else return static_cast<const C*>(p);
    }
    static C* mself(void* p) {
        if constexpr (kIsComponent) return static_cast<C*>(static_cast<Component*>(p));
        else return static_cast<C*>(p);
    }
    // Runs the bound call and settles its result: void gives none, a Routine is handed over to be
    // started and gives none, and the rest goes through resultOf. The branches are chosen at
    // compile time, since a void result cannot be passed on.
    template <class F>
    static Value call(void* self, F&& f) {
        using R = decltype(f(mself(self)));
        if constexpr (std::is_void_v<R>) {
            f(mself(self));
            return {};
        } else if constexpr (std::is_same_v<R, Routine>) {
            detail::startReturnedRoutine(self, kIsComponent, f(mself(self)));
            return {};
        } else {
            return detail::resultOf(f(mself(self)));
        }
    }

    template <class R>
    static constexpr bool returnsResult() {
        // A Routine is something to run and not a value to show, so it counts as no result.
        return !std::is_void_v<R> && !std::is_same_v<R, Routine>;
    }
    template <class... As, class F>
    Reflector& listMethod(std::string name, bool hasResult, F f) {
        static_assert((HasCodec<As> && ...), "no Codec for an argument type");
        MethodInfo m;
        m.name = std::move(name);
        m.hasResult = hasResult;
        TypeDesc list{Kind::List};
        // The elements are described as Any because one list mixes argument types; the real types
        // are checked when each element is decoded.
        list.element = std::make_shared<TypeDesc>(Kind::Any);
        m.argument = list;
        // The name is copied from m.name because `name` was moved from above.
        m.invoke = [f, method = m.name](void* self, const Value& arg) -> Value {
            constexpr size_t n = sizeof...(As);
            // isList is tested before asList is called. The length has to match exactly, as there
            // are no default arguments: two items for a three-argument Serialize give "Serialize
            // takes a list of 3 arguments".
            if (!arg.isList() || arg.asList().size() != n)
                throw TypeError(method + " takes a list of " + std::to_string(n) + " arguments");
            const ValueList& l = arg.asList();
            return [&]<size_t... I>(std::index_sequence<I...>) {
                // Braced initialisers run from left to right, so of several bad arguments the
                // first is reported. All are decoded before the method is called, so a bad one
                // leaves the object untouched.
                std::tuple<As...> args{detail::listArgument<As>(l, I)...};
                return call(self, [&](C* c) { return std::apply([&](auto&... a) { return f(c, a...); }, args); });
            }(std::index_sequence_for<As...>{});
        };
        info_.addMethod(std::move(m));
        return *this;
    }

    TypeInfo& info_;
    // Null when C is abstract or has no default constructor.
    const C* proto_;
};

namespace detail {
void addComponentBaseFields(TypeInfo& info);
std::string demangle(const char* mangled);
}

// The static local is built by the first call, and the language guarantees that this happens once
// even with several threads. Later calls return the same address, which isA and the registry's
// clash check rely on. T::reflect must not call typeOf<T>() itself, as that would re-enter the
// initialisation.
template <class T>
const TypeInfo& typeOf() {
    static const TypeInfo* info = [] {
        auto* ti = new TypeInfo();  // lives for the whole process, like the registry
        ti->name = std::string(T::kTypeName);
        ti->cppName = detail::demangle(typeid(T).name());
        ti->isComponent = std::is_base_of_v<Component, T>;
        std::unique_ptr<T> proto;
        // Constructs a T outside any object just to read its defaults, and frees it when the table
        // is done. T's constructor therefore has to work without an owner.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) proto = std::make_unique<T>();
        if constexpr (std::is_base_of_v<Component, T>) {
            // &T::update is a pointer into Component as long as nothing below Component declares
            // update; once T or a class in between does, the type differs and the bit is set. The
            // tests below work alike. An overloaded update would make the expression ambiguous.
            if constexpr (std::is_same_v<decltype(&T::update), void (Component::*)()>) {
            } else ti->callbacks |= CallbackMask::Update;
            if constexpr (std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) {
            } else ti->callbacks |= CallbackMask::LateUpdate;
            if constexpr (std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) {
            } else ti->callbacks |= CallbackMask::FixedUpdate;
            if constexpr (std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) {
            } else ti->callbacks |= CallbackMask::GUI;
            // make_shared sets up weak_from_this, which Ref needs to notice that its target is
            // gone.
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                ti->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
            detail::addComponentBaseFields(*ti);
        }
        Reflector<T> r(*ti, proto.get());
        // Runs last, so what T registers can replace the base fields added above.
        T::reflect(r);
        return ti;
    }();
    return *info;
}

// Builds T's table if nothing has asked for it yet, then enters it under kTypeName. Calling it
// again for the same T changes nothing.
template <class T>
void registerComponent() {
    TypeRegistry::instance().add(typeOf<T>());
}

// Reads and writes a field by name through the reflection; throws TypeError.
Value getField(const Component& c, std::string_view field);
void setField(Component& c, std::string_view field, const Value& v);

EnumInfo makeEnumInfo(std::string name, std::vector<std::pair<std::string, std::int64_t>> members);
// Takes the list typed as E, so a member of another enum does not compile, and then widens the
// values to 64 bits so that one EnumInfo serves enums of different underlying types.
template <class E>
EnumInfo makeEnumInfoOf(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
    std::vector<std::pair<std::string, std::int64_t>> m;
    for (auto& [n, v] : members) m.emplace_back(n, static_cast<std::int64_t>(v));
    return makeEnumInfo(std::move(name), std::move(m));
}

}  // namespace dusk

// Inside a component class: names it and declares its registration.
#define DUSK_COMPONENT(T)                                                                  \
public:                                                                                    \
    static constexpr std::string_view kTypeName = #T;                                      \
    const ::dusk::TypeInfo& typeInfo() const override { return ::dusk::typeOf<T>(); }      \
    static void reflect(::dusk::Reflector<T>& r);                                          \
                                                                                           \
private:

// Inside a plain record type whose fields are reflected (an item record, a clip key).
#define DUSK_STRUCT(T)                                                                     \
    static constexpr std::string_view kTypeName = #T;                                      \
    static void reflect(::dusk::Reflector<T>& r);

// At global scope: DUSK_ENUM(Door::type, {"Normal", Door::type::Normal}, {"Locked", Door::type::Locked})
#define DUSK_ENUM(E, ...)                                                                  \
    template <>                                                                            \
    struct dusk::EnumTraits<E> {                                                           \
        static const ::dusk::EnumInfo& info() {                                            \
            static const ::dusk::EnumInfo i = ::dusk::makeEnumInfoOf<E>(#E, {__VA_ARGS__});     \
            return i;                                                                      \
        }                                                                                  \
    };
