/*
 * Turns level JSON into Values by walking the JSON and a TypeDesc together: read picks a case by
 * kind and calls itself for the contents of lists, maps and structs, handing vectors to readFloats
 * and events to readEvent and readCall. A mismatch goes through fail, which records an issue and
 * gives back an empty Value, so the walk carries on and one pass can report several mistakes. The
 * issue list, not the returned Value, therefore tells whether reading succeeded. References are
 * resolved to drafts first and become live links only when BuildMaps were given.
 */
#include "engine/scene_io/level_values.h"

#include "engine/core/assets.h"
#include "engine/core/level_event.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dusk {

// The phrases are worded to follow "got " in messages. They are literals, so the pointer stays
// valid and nobody frees it.
const char* jsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object {...}";
        default: return "a value";
    }
}

// Goes by the JSON's own type, with no field type to check against, so nothing is refused here.
// Lists and objects recurse, and null gives an empty Value.
Value jsonToValue(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean: return j.get<bool>();
        case Json::value_t::number_integer: return j.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            // Whole numbers are kept as signed 64-bit, so one above 9223372036854775807 would not
            // survive the cast below. It becomes a double, which keeps its size but not its last
            // digits: 18446744073709551615 reads as about 1.8e19.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<double>(u);
            return static_cast<std::int64_t>(u);
        }
        case Json::value_t::number_float: return j.get<double>();
        case Json::value_t::string: return j.get<std::string>();
        case Json::value_t::array: {
            ValueList l;
            for (auto& e : j) l.push_back(jsonToValue(e));
            return l;
        }
        case Json::value_t::object: {
            ValueMap m;
            for (auto it = j.begin(); it != j.end(); ++it) m.emplace_back(it.key(), jsonToValue(it.value()));
            return m;
        }
        default: return {};
    }
}

namespace {
// Counts the single-character insertions, deletions and replacements that turn a into b, ignoring
// case: "Colour" and "color" are 1 apart. Two rows of the table are enough, prev for the first i -
// 1 characters of a and cur for the first i.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // std::tolower is undefined for negative values other than EOF, and char may be
            // signed, hence the casts to unsigned char.
            size_t subst = prev[j - 1] + (std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                                                  std::tolower(static_cast<unsigned char>(b[j - 1]))
                                              ? 0
                                              : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, subst});
        }
        std::swap(prev, cur);
    }
    // The swap leaves the finished row in prev. When a is empty the loop never ran, and the first
    // row already holds the answer, b.size().
    return prev[b.size()];
}
}  // namespace

std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string* best = nullptr;
    // One above the largest distance accepted, because the test below is strict. Names of up to 8
    // characters allow 2 edits; a name of 12 gives 12 / 3 = 4, so bestDist starts at 5 and 4 edits
    // still pass.
    size_t bestDist = std::max<size_t>(2, name.size() / 3) + 1;
    for (auto& c : candidates) {
        size_t d = editDistance(name, c);
        // Strictly less, so on a tie the earlier candidate is kept.
        if (d < bestDist) {
            bestDist = d;
            best = &c;
        }
    }
    return best ? " (did you mean '" + *best + "'?)" : "";
}

// The issue is placed at j in doc_ but carries the owner's path, which matters when the value
// comes from an override in another file. The empty Value returned lets callers write "return
// fail(...)" and go on with the next value.
Value ValueReader::fail(const Json& j, const std::string& label, const std::string& message) {
    issues_.add(doc_, j, owner_.path, label.empty() ? message : label + ": " + message);
    return {};
}

// Without maps even a good reference gives a null link, as there is no object to point at yet.
// With maps, a draft that has no entry also gives a null link, and no issue is added for it.
Value ValueReader::objectLink(const ObjectDraft* o) const {
    if (!maps_ || !o) return ObjectLink{nullptr};
    auto it = maps_->objects.find(o);
    return ObjectLink{it == maps_->objects.end() ? nullptr : it->second};
}

Value ValueReader::componentLink(const ComponentDraft* c) const {
    if (!maps_ || !c) return ComponentLink{nullptr};
    auto it = maps_->components.find(c);
    return ComponentLink{it == maps_->components.end() ? nullptr : it->second};
}

// n is how many numbers are stored, not always how many the JSON holds: Color and Quat store four
// but also accept three.
Value ValueReader::readFloats(const Json& j, int n, const std::string& label, const TypeDesc& type) {
    auto expected = [&] { return "expected " + type.describe() + ", got " + jsonKindName(j); };
    if (!j.is_array()) return fail(j, label, expected());
    int size = static_cast<int>(j.size());
    // This also keeps the loop below inside f, which has four slots: callers pass n from 2 to 4,
    // so no accepted size is larger.
    bool fits = size == n || (type.kind == Kind::Color && size == 3) || (type.kind == Kind::Quat && size == 3);
    if (!fits)
        return fail(j, label, "expected " + type.describe() + ", got a list of " + std::to_string(size));
    // The final 1 is the fourth number of a color given as three: [1, 0.5, 0] is stored as 1, 0.5,
    // 0, 1.
    float f[4] = {0, 0, 0, 1};
    for (int i = 0; i < size; ++i) {
        const Json& e = j[static_cast<size_t>(i)];
        if (!e.is_number()) return fail(e, label + "[" + std::to_string(i) + "]", std::string("expected a number, got ") + jsonKindName(e));
        f[i] = e.get<float>();
        // A number that JSON holds as a finite double can still be beyond float's range, such as
        // 1e39, so the test comes after the conversion.
        if (!std::isfinite(f[i])) return fail(e, label + "[" + std::to_string(i) + "]", "expected a finite number");
    }
    if (type.kind == Kind::Quat && size == 3) {
        // Designers write rotations as Euler angles in degrees.
        glm::quat q = eulerToQuat({f[0], f[1], f[2]});
        // Stored as x, y, z, w, the same order in which a rotation given as four numbers is taken.
        f[0] = q.x;
        f[1] = q.y;
        f[2] = q.z;
        f[3] = q.w;
    }
    return detail::encodeFloats(f, n);
}

// Fields the JSON does not mention are absent from the result. A field whose value fails stays in
// under its name, with an empty Value.
ValueMap ValueReader::readFields(const Json& j, const TypeInfo& type, const std::string& label,
                                 const std::function<bool(const std::string&)>& skip) {
    ValueMap out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Skipped names are passed over before any check, so neither an unknown name nor a bad
        // value is reported for them.
        if (skip && skip(it.key())) continue;
        const FieldInfo* f = type.findField(it.key());
        if (!f) {
            std::vector<std::string> names;
            for (auto& fi : type.fields) names.push_back(fi.name);
            std::string list;
            for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
            // Reported at the key, since the name is what is wrong, and the loop goes on so that
            // the remaining fields are checked too.
            issues_.addAtKey(doc_, it.value(), owner_.path,
                             label + ": " + type.name + " has no field '" + it.key() + "'" + didYouMean(it.key(), names) +
                                 (list.empty() ? "" : "; its fields are " + list));
            continue;
        }
        out.emplace_back(it.key(), read(it.value(), f->type, label + "." + it.key()));
    }
    return out;
}

// Where the type lacks the detail a check needs (no enumInfo, element or typeInfo), the JSON is
// taken as it stands through jsonToValue.
Value ValueReader::read(const Json& j, const TypeDesc& type, const std::string& label) {
    auto expected = [&] { return "expected " + type.describe() + ", got " + jsonKindName(j); };
    switch (type.kind) {
        case Kind::Any: return jsonToValue(j);
        case Kind::Bool:
            if (!j.is_boolean()) return fail(j, label, expected());
            return j.get<bool>();
        case Kind::Int: {
            if (!j.is_number()) return fail(j, label, expected());
            double d = j.get<double>();
            // A whole number written as a float is accepted: 3.0 passes and is stored as the
            // integer 3, while 3.5 is refused.
            if (j.is_number_float() && std::floor(d) != d) return fail(j, label, expected());
            // Must come before the conversions: 1e300 has no fraction and gets past the line
            // above, but casting it to an integer would be undefined. Both limits of int fit a
            // double exactly, so the comparison loses nothing.
            if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
                return fail(j, label, "the number is too large");
            return j.is_number_float() ? static_cast<std::int64_t>(d) : j.get<std::int64_t>();
        }
        case Kind::Float:
            if (!j.is_number()) return fail(j, label, expected());
            return j.get<double>();
        case Kind::String:
            if (!j.is_string()) return fail(j, label, expected());
            return j.get<std::string>();
        case Kind::Vec2: return readFloats(j, 2, label, type);
        case Kind::Vec3: return readFloats(j, 3, label, type);
        case Kind::Vec4:
        case Kind::Quat:
        case Kind::Color: return readFloats(j, 4, label, type);
        case Kind::Enum: {
            const EnumInfo* e = type.enumInfo;
            if (!e) return jsonToValue(j);
            std::vector<std::string> names;
            for (auto& [n, v] : e->members) names.push_back(n);
            std::string list;
            for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
            if (j.is_string()) {
                auto name = j.get<std::string>();
                if (e->valueOf(name)) return name;
                return fail(j, label, "'" + name + "' is not a " + e->name + didYouMean(name, names) + "; expected one of " + list);
            }
            // A member's number is accepted as well, but its name is what gets stored, so both
            // ways of writing it give the same Value.
            if (j.is_number_integer() && e->nameOf(j.get<std::int64_t>())) return *e->nameOf(j.get<std::int64_t>());
            return fail(j, label, "expected one of " + list + ", got " + jsonKindName(j));
        }
        case Kind::Object: {
            // Null and empty text both mean "no object": an empty Value and no issue.
            if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
            if (!j.is_string()) return fail(j, label, expected());
            std::string error;
            // Resolved against drafts in both passes, because the maps are keyed by draft.
            const ObjectDraft* o = resolveObjectPath(level_, j.get<std::string>(), owner_, error);
            if (!o) return fail(j, label, error);
            return objectLink(o);
        }
        case Kind::Component: {
            if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
            if (!j.is_string()) return fail(j, label, expected());
            std::string error;
            const ComponentDraft* c = resolveComponentPath(level_, j.get<std::string>(), owner_, type.typeInfo(), error);
            if (!c) return fail(j, label, error);
            return componentLink(c);
        }
        case Kind::Asset: {
            if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
            if (!j.is_string()) return fail(j, label, expected());
            auto name = j.get<std::string>();
            std::string kind = type.assetKind.empty() ? "asset" : type.assetKind;
            // Only the checking pass loads the asset, and whatever it throws becomes an issue at
            // this value. Both passes return the name, not the asset.
            if (!maps_) {
                // Read it now: a file that is there but unreadable must fail the load too.
                try {
                    Assets::instance().get(kind, name);
                } catch (const std::exception& e) {
                    return fail(j, label, e.what());
                }
            }
            return name;
        }
        case Kind::List: {
            if (!j.is_array()) return fail(j, label, expected());
            ValueList l;
            size_t i = 0;
            for (auto& e : j) {
                // An element that fails still takes its place as an empty Value, so those after it
                // keep their index.
                l.push_back(type.element ? read(e, *type.element, label + "[" + std::to_string(i) + "]") : jsonToValue(e));
                ++i;
            }
            return l;
        }
        case Kind::Map: {
            if (!j.is_object()) return fail(j, label, expected());
            ValueMap m;
            for (auto it = j.begin(); it != j.end(); ++it)
                m.emplace_back(it.key(), type.element ? read(it.value(), *type.element, label + "." + it.key())
                                                      : jsonToValue(it.value()));
            return m;
        }
        case Kind::Struct: {
            if (!j.is_object()) return fail(j, label, expected());
            const TypeInfo* t = type.typeInfo();
            if (!t) return jsonToValue(j);
            return readFields(j, *t, label);
        }
        case Kind::Event: return readEvent(j, type, label);
    }
    return jsonToValue(j);
}

// A null event is one without calls, not a mistake. A call that fails leaves an empty Value in the
// list, and the other calls are still read.
Value ValueReader::readEvent(const Json& j, const TypeDesc& type, const std::string& label) {
    if (j.is_null()) return ValueList{};
    if (!j.is_array()) return fail(j, label, "expected " + type.describe() + ", got " + jsonKindName(j));
    ValueList calls;
    size_t i = 0;
    for (auto& c : j) calls.push_back(readCall(c, label + "[" + std::to_string(i++) + "]"));
    return calls;
}

namespace {
// Mirrors how a level event finds its receiver, on the level as read.
const MethodInfo* findCallMethod(const ObjectDraft& target, std::string_view component, std::string_view method) {
    // The first component that has the method wins. One that answers to the named type but lacks
    // the method does not end the search.
    for (auto& c : target.components) {
        if (!component.empty() && !typeAnswersTo(*c.type, component)) continue;
        if (const MethodInfo* m = c.type->findMethod(method)) return m;
    }
    return nullptr;
}
}  // namespace

// A call that is read successfully has all four keys, even those the JSON left out: component is
// then empty text and argument an empty Value.
Value ValueReader::readCall(const Json& j, const std::string& label) {
    if (!j.is_object())
        return fail(j, label, std::string("expected a call {\"target\": path, \"method\": name}, got ") + jsonKindName(j));
    // An unknown key is reported without giving up on the call, so its other mistakes show up in
    // the same pass.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
            issues_.addAtKey(doc_, it.value(), owner_.path,
                             label + ": a call has no key '" + it.key() + "'; it has target, component, method, argument");
    auto target = j.find("target");
    auto method = j.find("method");
    if (target == j.end() || !target->is_string()) return fail(j, label, "a call needs a \"target\" path");
    if (method == j.end() || !method->is_string()) return fail(j, label, "a call needs a \"method\" name");
    std::string component;
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) return fail(*c, label + ".component", std::string("expected a component type name, got ") + jsonKindName(*c));
        component = c->get<std::string>();
    }
    std::string error;
    const ObjectDraft* t = resolveObjectPath(level_, target->get<std::string>(), owner_, error);
    if (!t) return fail(*target, label + ".target", error);
    std::string m = method->get<std::string>();
    // Stays empty for a method without an argument, which is how an argument given to it is caught
    // below.
    std::optional<TypeDesc> argType;
    // These two are matched before any component, so a component's own method of the same name is
    // reached only by naming that component.
    bool objectMethod = (component.empty() || component == "GameObject") && (m == "SetActive" || m == "Destroy");
    if (objectMethod) {
        if (m == "SetActive") argType = TypeDesc{Kind::Bool};
    } else {
        const MethodInfo* mi = findCallMethod(*t, component, m);
        if (!mi) {
            // Suggestions come from the components the search covered, plus the two methods of the
            // object itself.
            std::vector<std::string> names;
            for (auto& c : t->components)
                if (component.empty() || typeAnswersTo(*c.type, component))
                    for (auto& mm : c.type->methods) names.push_back(mm.name);
            names.push_back("SetActive");
            names.push_back("Destroy");
            return fail(*method, label + ".method",
                        "'" + t->path + "' has no method '" + m + "'" + (component.empty() ? "" : " on " + component) +
                            didYouMean(m, names));
        }
        argType = mi->argument;
    }
    Value argument;
    if (auto a = j.find("argument"); a != j.end()) {
        if (!argType) return fail(*a, label + ".argument", "'" + m + "' takes no argument");
        // Read by the type the method declares. A missing argument is not reported, even when the
        // method takes one.
        argument = read(*a, *argType, label + ".argument");
    }
    ValueMap call;
    call.emplace_back("target", objectLink(t));
    call.emplace_back("component", component);
    call.emplace_back("method", m);
    call.emplace_back("argument", std::move(argument));
    return call;
}

}  // namespace dusk
