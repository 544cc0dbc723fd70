/*
 * Writes live objects and components as JSON by going through their reflected fields. objectToJson
 * calls componentFieldsToJson for each component, which passes every field to valueToJson; that
 * follows the declared type and falls back to plain, which follows only what the Value holds.
 * References end up in linkPath or componentPath and become text. A per-thread counter, raised by
 * WritingLevel, decides whether linkPath warns about paths that lead elsewhere.
 */
#include "engine/scene_io/scene_json.h"

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene_io/level_model.h"

namespace dusk {

namespace {

Json floats(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// A path that leads somewhere else when read back (a name holding '/' or "#2" of its own)
// would make the level link the wrong object: say so when such a reference is written.
bool readsBackElsewhere(const GameObject& o) {
    return o.engine().findByPath(o.path()) != &o;
}

// A counter rather than a flag, so that nested WritingLevel objects work: the warnings stop only
// when the outermost one is gone. Each thread has its own.
thread_local int tWritingLevel = 0;

// The warning does not change the result: the ambiguous path is still returned and written.
std::string linkPath(const GameObject& o) {
    std::string path = o.path();
    if (tWritingLevel > 0 && readsBackElsewhere(o))
        Log::instance().warning("A reference to '" + path + "' is written, but that path names another object; "
                                "rename one of them or the level will not load");
    return path;
}

// The cases go by the position of the alternative held in Value::data, so reordering those
// alternatives means renumbering them here. A link that is null or leads to something destroyed is
// written as null.
Json plain(const Value& v) {
    switch (v.data.index()) {
        case 0: return nullptr;
        case 1: return v.asBool();
        case 2: return v.asInt();
        case 3: return v.asNumber();
        case 4: return v.asString();
        case 5: {
            GameObject* o = v.asObject();
            return o && !o->destroyed() ? Json(linkPath(*o)) : Json(nullptr);
        }
        case 6: {
            Component* c = v.asComponent();
            return c && !c->destroyed() ? Json(componentPath(*c)) : Json(nullptr);
        }
        case 7: {
            Json a = Json::array();
            for (auto& e : v.asList()) a.push_back(plain(e));
            return a;
        }
        default: {
            Json m = Json::object();
            for (auto& [k, e] : v.asMap()) m[k] = plain(e);
            return m;
        }
    }
}

// Gives a list whatever it gets: a Value that is not a list becomes an empty one, and entries that
// are not maps, such as those a failed readCall leaves, are dropped. An empty component name and
// an empty argument are left out, and readCall accepts a call without them.
Json eventToJson(const Value& v) {
    Json calls = Json::array();
    if (!v.isList()) return calls;
    for (auto& c : v.asList()) {
        if (!c.isMap()) continue;
        Json call = Json::object();
        const Value* target = c.find("target");
        call["target"] = target ? plain(*target) : Json(nullptr);
        if (const Value* comp = c.find("component"); comp && comp->isString() && !comp->asString().empty())
            call["component"] = comp->asString();
        if (const Value* m = c.find("method")) call["method"] = plain(*m);
        if (const Value* a = c.find("argument"); a && !a->isNone()) call["argument"] = plain(*a);
        calls.push_back(std::move(call));
    }
    return calls;
}

// Euler angles in degrees, as designers write them, when they give back the rotation to
// within float noise; else the quaternion. Angles are rounded to 1e-4 degrees, so writing
// a level read from such angles gives the same angles again.
Json rotationToJson(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::vec3 e = quatToEuler(q);
    for (int i = 0; i < 3; ++i) {
        // Clears float noise: 29.99998 times 10000 is 299999.8, which rounds to 300000 and gives
        // 30.
        e[i] = std::round(e[i] * 10000.0f) / 10000.0f;
        if (e[i] > 180.0f) e[i] -= 360.0f;  // -40, not 320
    }
    glm::quat back = glm::normalize(eulerToQuat(e));
    // q and -q are the same rotation, so back is flipped to the side of q first; otherwise equal
    // rotations could differ in every component.
    if (glm::dot(back, q) < 0.0f) back = -back;
    float diff = 0.0f;
    for (int i = 0; i < 4; ++i) diff = std::max(diff, std::abs(back[i] - q[i]));
    // Rounding moves an angle by at most 0.00005 degrees, which shifts the quaternion by about
    // 4.4e-7, well under this limit. A larger difference means the angles do not give the rotation
    // back, and the four numbers are written as they came in, not normalized.
    if (diff <= 2e-6f) return floats(e);
    return Json::array({qIn.x, qIn.y, qIn.z, qIn.w});
}

}  // namespace

WritingLevel::WritingLevel() { ++tWritingLevel; }
WritingLevel::~WritingLevel() { --tWritingLevel; }

std::string componentPath(const Component& c) {
    const GameObject& o = c.gameObject();
    // Called only for its warning; the path itself is fetched again below.
    linkPath(o);
    std::string type(c.typeName());
    size_t index = 0;
    for (auto& other : o.components()) {
        if (other.get() == &c) break;
        // Counts the live components before c that answer to its type name, so types derived from
        // it count too. With one AudioSource ahead of it, the second gets index 1 and is written
        // as "House/Door1:AudioSource[1]".
        if (!other->destroyed() && typeAnswersTo(other->typeInfo(), type)) ++index;
    }
    std::string out = o.path() + ":" + type;
    if (index > 0) out += "[" + std::to_string(index) + "]";
    return out;
}

// A case whose Value does not have the expected shape breaks out to plain instead of failing, so
// the value is still written.
Json valueToJson(const Value& v, const TypeDesc& type) {
    switch (type.kind) {
        case Kind::List:
            if (v.isList() && type.element) {
                Json a = Json::array();
                for (auto& e : v.asList()) a.push_back(valueToJson(e, *type.element));
                return a;
            }
            break;
        case Kind::Map:
            if (v.isMap() && type.element) {
                Json m = Json::object();
                for (auto& [k, e] : v.asMap()) m[k] = valueToJson(e, *type.element);
                return m;
            }
            break;
        case Kind::Struct:
            if (v.isMap() && type.typeInfo()) {
                Json m = Json::object();
                for (auto& [k, e] : v.asMap()) {
                    const FieldInfo* f = type.typeInfo()->findField(k);
                    // A key the struct type does not declare is kept and written by what it holds.
                    m[k] = f ? valueToJson(e, f->type) : plain(e);
                }
                return m;
            }
            break;
        case Kind::Event: return eventToJson(v);
        case Kind::Quat:
            // May come out as three angles or as four numbers; ValueReader::readFloats takes both
            // for a rotation.
            if (v.isList() && v.asList().size() == 4) return rotationToJson(Codec<glm::quat>::decode(v));
            break;
        default: break;
    }
    return plain(v);
}

Json componentFieldsToJson(const Component& c, bool changedOnly) {
    Json fields = Json::object();
    for (auto& f : c.typeInfo().fields) {
        Value v = f.get(&c);
        // The comparison is with the type's default, so a field deliberately set to that same
        // value is left out as well.
        if (changedOnly && v == f.defaultValue) continue;
        fields[f.name] = valueToJson(v, f.type);
    }
    return fields;
}

// With forLevel, a property at its usual value is left out: tag "Untagged", layer 0, active,
// position 0, no rotation, scale 1. Without it those are all written, plus world values that
// follow from the parents.
Json objectToJson(const GameObject& o, bool forLevel) {
    Json j = Json::object();
    j["name"] = o.name();
    if (!forLevel || o.tag() != "Untagged") j["tag"] = o.tag();
    if (!forLevel || o.layer() != 0) {
        const std::string& layer = Layers::layerToName(o.layer());
        // A layer without a name is written as its number, so it is not lost.
        j["layer"] = layer.empty() ? Json(o.layer()) : Json(layer);
    }
    if (!forLevel || !o.activeSelf()) j["active"] = o.activeSelf();
    if (!forLevel) j["activeInHierarchy"] = o.activeInHierarchy();
    const Transform& t = o.transform();
    Json transform = Json::object();
    if (!forLevel || t.localPosition() != glm::vec3(0.0f)) transform["position"] = floats(t.localPosition());
    if (!forLevel) {
        transform["rotation"] = floats(t.localEulerAngles());
    } else if (t.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        // A rotation within float noise of none is written as none: "[0, 0, 0]" would read
        // back as exactly none and be left out the next time, so the text would not settle.
        Json r = rotationToJson(t.localRotation());
        // The size is tested first because r may hold four numbers, and a quaternion can start
        // with three zeros without being a plain list of angles.
        bool none = r.size() == 3 && r[0].get<double>() == 0.0 && r[1].get<double>() == 0.0 && r[2].get<double>() == 0.0;
        if (!none) transform["rotation"] = std::move(r);
    }
    if (!forLevel || t.localScale() != glm::vec3(1.0f)) transform["scale"] = floats(t.localScale());
    if (!forLevel) {
        transform["worldPosition"] = floats(t.position());
        transform["worldRotation"] = floats(t.eulerAngles());
    }
    if (!transform.empty()) j["transform"] = std::move(transform);
    Json comps = Json::array();
    for (auto& c : o.components()) {
        if (c->destroyed()) continue;
        Json cj = Json::object();
        cj["type"] = std::string(c->typeName());
        Json fields = componentFieldsToJson(*c, forLevel);
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    // A level leaves out an empty component list, while the other form always has the key.
    if (!comps.empty() || !forLevel) j["components"] = std::move(comps);
    if (forLevel) {
        Json kids = Json::array();
        for (GameObject* k : o.children())
            if (!k->destroyed()) kids.push_back(objectToJson(*k, true));
        if (!kids.empty()) j["children"] = std::move(kids);
    }
    return j;
}

}  // namespace dusk
