// Phase one of loading: the whole level is read into drafts and checked; the engine is not
// touched.
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/platform/files.h"
#include "engine/scene_io/level_file.h"
#include "engine/scene_io/level_model.h"
#include "engine/scene_io/level_values.h"

#include <array>
#include <charconv>

namespace dusk {

namespace {

// A level names its template files relative to its own folder; a path that climbs out of it
// (or starts at the root) could read any file on the machine through the level.
bool staysInside(const std::filesystem::path& name) {
    if (name.empty() || name.is_absolute() || name.has_root_name()) return false;
    auto normal = name.lexically_normal();
    return normal.empty() || *normal.begin() != "..";
}

constexpr const char* kObjectKeys = "name, tag, layer, active, transform, components, children";

class LevelReader {
public:
    LevelReader(LevelData& level, IssueList& issues) : level_(level), issues_(issues) {
        for (int i = 0; i < 32; ++i) layers_[i] = Layers::builtInName(i);
    }

    void readRoot(const JsonDocument& doc, const std::filesystem::path& baseDir) {
        const Json& root = doc.root();
        if (!root.is_object()) {
            issues_.add(doc, root, "", std::string("expected the level {\"objects\": [...]}, got ") + jsonKindName(root));
            return;
        }
        reportDuplicateKeys(doc);
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& k = it.key();
            if (k != "settings" && k != "include" && k != "templates" && k != "objects")
                issues_.addAtKey(doc, it.value(), "",
                                 "a level has no key '" + k + "'; it has settings, include, templates, objects");
        }
        // Layer names first: objects name their layers.
        if (auto s = root.find("settings"); s != root.end()) readSettings(doc, *s);
        if (auto inc = root.find("include"); inc != root.end()) readIncludes(doc, *inc, baseDir);
        if (auto t = root.find("templates"); t != root.end()) readTemplates(doc, *t);
        if (auto o = root.find("objects"); o != root.end()) {
            if (!o->is_array()) {
                issues_.add(doc, *o, "", std::string("\"objects\": expected a list of objects, got ") + jsonKindName(*o));
            } else {
                for (auto& j : *o)
                    if (auto draft = readObject(doc, j, nullptr)) level_.roots.push_back(std::move(draft));
            }
        }
    }

    // Field values are checked once every object is known, so references may point forwards.
    void checkValues() {
        for (auto& r : level_.roots) checkObject(*r);
        if (level_.templates) checkObject(*level_.templates);
    }

private:
    void reportDuplicateKeys(const JsonDocument& doc) {
        for (auto& d : doc.duplicateKeys())
            issues_.add({doc.fileName(), d.pos, "", "the key '" + d.key + "' is given twice in the same object"});
    }

    void readSettings(const JsonDocument& doc, const Json& s) {
        if (!s.is_object()) {
            issues_.add(doc, s, "", std::string("\"settings\": expected an object {...}, got ") + jsonKindName(s));
            return;
        }
        level_.settings = jsonToValue(s).asMap();
        auto layers = s.find("layers");
        if (layers == s.end()) return;
        if (!layers->is_object()) {
            issues_.add(doc, *layers, "", "\"layers\": expected {\"12\": \"Name\", ...}, got " + std::string(jsonKindName(*layers)));
            return;
        }
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            const std::string& k = it.key();
            int index = -1;
            auto [p, ec] = std::from_chars(k.data(), k.data() + k.size(), index);
            if (ec != std::errc() || p != k.data() + k.size() || index < 0 || index > 31) {
                issues_.addAtKey(doc, it.value(), "", "layer '" + k + "': expected a layer number from 0 to 31");
                continue;
            }
            if (!it.value().is_string() || it.value().get<std::string>().empty()) {
                issues_.add(doc, it.value(), "", "layer " + k + ": expected a name");
                continue;
            }
            std::string name = it.value().get<std::string>();
            const std::string& builtIn = Layers::builtInName(index);
            if (!builtIn.empty() && builtIn != name) {
                issues_.add(doc, it.value(), "", "layer " + k + " is the engine's '" + builtIn + "' and keeps that name");
                continue;
            }
            for (int i = 0; i < 32; ++i)
                if (i != index && layers_[i] == name) {
                    issues_.add(doc, it.value(), "", "layer name '" + name + "' is already layer " + std::to_string(i));
                    name.clear();
                    break;
                }
            if (name.empty()) continue;
            layers_[index] = name;
            level_.layerNames.emplace_back(index, name);
        }
    }

    void readIncludes(const JsonDocument& doc, const Json& inc, const std::filesystem::path& baseDir) {
        if (!inc.is_array()) {
            issues_.add(doc, inc, "", std::string("\"include\": expected a list of template files, got ") + jsonKindName(inc));
            return;
        }
        for (auto& f : inc) {
            if (!f.is_string()) {
                issues_.add(doc, f, "", std::string("\"include\": expected a file name, got ") + jsonKindName(f));
                continue;
            }
            std::filesystem::path name = f.get<std::string>();
            if (!staysInside(name)) {
                issues_.add(doc, f, "", "\"include\": '" + name.string() +
                                            "' is not a file inside the level's content folder");
                continue;
            }
            std::filesystem::path file = baseDir / name;
            auto text = files::readText(file);
            if (!text) {
                issues_.add(doc, f, "", "cannot read the template file " + file.string());
                continue;
            }
            std::shared_ptr<const JsonDocument> sub;
            try {
                sub = JsonDocument::parse(std::move(*text), file.string());
            } catch (const JsonSyntaxError& e) {
                issues_.add({file.string(), e.pos, "", e.what()});
                continue;
            }
            level_.docs.push_back(sub);
            reportDuplicateKeys(*sub);
            const Json& root = sub->root();
            if (!root.is_object()) {
                issues_.add(*sub, root, "", "expected a template file {\"templates\": [...]}");
                continue;
            }
            for (auto it = root.begin(); it != root.end(); ++it)
                if (it.key() != "templates")
                    issues_.addAtKey(*sub, it.value(), "", "a template file has only \"templates\", not '" + it.key() + "'");
            if (auto t = root.find("templates"); t != root.end()) readTemplates(*sub, *t);
        }
    }

    void readTemplates(const JsonDocument& doc, const Json& t) {
        if (!t.is_array()) {
            issues_.add(doc, t, "", std::string("\"templates\": expected a list of objects, got ") + jsonKindName(t));
            return;
        }
        if (!level_.templates) {
            level_.templates = std::make_unique<ObjectDraft>();
            level_.templates->doc = &doc;
            level_.templates->node = &t;
            level_.templates->name = kTemplateHolderName;
            level_.templates->path = kTemplateHolderName;
            level_.templates->active = false;  // copies are made active; the originals never run
            ++level_.objectCount;
        }
        for (auto& j : t)
            if (auto draft = readObject(doc, j, level_.templates.get())) level_.templates->children.push_back(std::move(draft));
    }

    bool readVec3(const JsonDocument& doc, const Json& j, const std::string& path, const char* what, glm::vec3& out) {
        if (!j.is_array() || j.size() != 3) {
            issues_.add(doc, j, path, std::string("transform.") + what + ": expected [x, y, z], got " +
                                          (j.is_array() ? "a list of " + std::to_string(j.size()) : jsonKindName(j)));
            return false;
        }
        for (size_t i = 0; i < 3; ++i) {
            if (!j[i].is_number()) {
                issues_.add(doc, j[i], path, std::string("transform.") + what + ": expected a number, got " + jsonKindName(j[i]));
                return false;
            }
            out[static_cast<int>(i)] = j[i].get<float>();
        }
        return true;
    }

    void readTransform(const JsonDocument& doc, const Json& t, ObjectDraft& o) {
        if (!t.is_object()) {
            issues_.add(doc, t, o.path, std::string("transform: expected {\"position\": [x, y, z], ...}, got ") + jsonKindName(t));
            return;
        }
        for (auto it = t.begin(); it != t.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            if (k == "position") {
                readVec3(doc, v, o.path, "position", o.position);
            } else if (k == "scale") {
                readVec3(doc, v, o.path, "scale", o.scale);
            } else if (k == "rotation") {
                if (v.is_array() && v.size() == 4) {
                    float q[4];
                    bool ok = true;
                    for (size_t i = 0; i < 4; ++i) {
                        if (!v[i].is_number()) ok = false;
                        else q[i] = v[i].get<float>();
                    }
                    if (!ok) issues_.add(doc, v, o.path, "transform.rotation: expected four numbers [x, y, z, w]");
                    else o.rotation = glm::normalize(glm::quat(q[3], q[0], q[1], q[2]));
                } else {
                    glm::vec3 e{0.0f};
                    if (readVec3(doc, v, o.path, "rotation", e)) o.rotation = eulerToQuatNormalized(e);
                }
            } else {
                issues_.addAtKey(doc, v, o.path, "transform has no '" + k + "'; it has position, rotation, scale");
            }
        }
    }

    static glm::quat eulerToQuatNormalized(const glm::vec3& e);

    void readComponent(const JsonDocument& doc, const Json& c, ObjectDraft& o) {
        if (!c.is_object()) {
            issues_.add(doc, c, o.path, std::string("expected a component {\"type\": name, \"fields\": {...}}, got ") + jsonKindName(c));
            return;
        }
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "fields")
                issues_.addAtKey(doc, it.value(), o.path,
                                 "a component has only \"type\" and \"fields\", not '" + it.key() + "' (fields go inside \"fields\")");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            issues_.add(doc, type == c.end() ? c : *type, o.path, "a component needs a \"type\" name");
            return;
        }
        std::string name = type->get<std::string>();
        const TypeInfo* info = TypeRegistry::instance().find(name);
        if (!info || !info->isComponent || !info->create) {
            std::vector<std::string> names;
            for (auto* t : TypeRegistry::instance().all())
                if (t->isComponent && t->create) names.push_back(t->name);
            issues_.add(doc, *type, o.path,
                        (info ? "'" + name + "' is not a component that a level can add"
                              : "unknown component type '" + name + "'") +
                            didYouMean(name, names));
            return;
        }
        ComponentDraft draft;
        draft.type = info;
        draft.node = &c;
        draft.owner = &o;
        if (auto f = c.find("fields"); f != c.end()) {
            if (!f->is_object()) issues_.add(doc, *f, o.path, name + ": \"fields\" must be an object {\"field\": value}");
            else draft.fields = &*f;
        }
        o.components.push_back(draft);
    }

    std::unique_ptr<ObjectDraft> readObject(const JsonDocument& doc, const Json& j, ObjectDraft* parent) {
        std::string parentPath = parent ? parent->path : "";
        if (!j.is_object()) {
            issues_.add(doc, j, parentPath, std::string("expected an object {\"name\": ...}, got ") + jsonKindName(j));
            return nullptr;
        }
        auto o = std::make_unique<ObjectDraft>();
        o->doc = &doc;
        o->node = &j;
        o->parent = parent;
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
            issues_.add(doc, name == j.end() ? j : *name, parentPath, "an object needs a \"name\"");
            return nullptr;
        }
        o->name = name->get<std::string>();
        o->path = parent ? parent->path + "/" + o->name : o->name;
        if (o->name.find_first_of("/:") != std::string::npos || o->name == "." || o->name == "..")
            issues_.add(doc, *name, o->path, "a name cannot contain '/' or ':' nor be '.' or '..' (paths use them)");
        if (!parent && o->name == kTemplateHolderName)
            issues_.add(doc, *name, o->path, std::string("the name '") + kTemplateHolderName + "' is kept for the templates");
        ++level_.objectCount;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            if (k == "name") continue;
            if (k == "tag") {
                if (v.is_string()) o->tag = v.get<std::string>();
                else issues_.add(doc, v, o->path, std::string("tag: expected text, got ") + jsonKindName(v));
            } else if (k == "layer") {
                readLayer(doc, v, *o);
            } else if (k == "active") {
                if (v.is_boolean()) o->active = v.get<bool>();
                else issues_.add(doc, v, o->path, std::string("active: expected true or false, got ") + jsonKindName(v));
            } else if (k == "transform") {
                readTransform(doc, v, *o);
            } else if (k == "components") {
                if (!v.is_array()) issues_.add(doc, v, o->path, std::string("components: expected a list, got ") + jsonKindName(v));
                else
                    for (auto& c : v) readComponent(doc, c, *o);
            } else if (k == "children") {
                if (!v.is_array()) {
                    issues_.add(doc, v, o->path, std::string("children: expected a list of objects, got ") + jsonKindName(v));
                } else {
                    for (auto& c : v)
                        if (auto child = readObject(doc, c, o.get())) o->children.push_back(std::move(child));
                }
            } else {
                issues_.addAtKey(doc, v, o->path, "an object has no key '" + k + "'; it has " + kObjectKeys);
            }
        }
        return o;
    }

    void readLayer(const JsonDocument& doc, const Json& v, ObjectDraft& o) {
        if (v.is_number_integer()) {
            auto n = v.get<std::int64_t>();
            if (n < 0 || n > 31) issues_.add(doc, v, o.path, "layer: expected a layer number from 0 to 31");
            else o.layer = static_cast<int>(n);
            return;
        }
        if (!v.is_string()) {
            issues_.add(doc, v, o.path, std::string("layer: expected a layer name, got ") + jsonKindName(v));
            return;
        }
        std::string name = v.get<std::string>();
        std::vector<std::string> names;
        for (int i = 0; i < 32; ++i) {
            if (layers_[i] == name) {
                o.layer = i;
                return;
            }
            if (!layers_[i].empty()) names.push_back(layers_[i]);
        }
        issues_.add(doc, v, o.path, "unknown layer '" + name + "'" + didYouMean(name, names) +
                                        "; name it in \"settings\": {\"layers\": {\"12\": \"" + name + "\"}}");
    }

    void checkObject(const ObjectDraft& o) {
        for (auto& c : o.components) {
            if (!c.fields) continue;
            ValueReader reader(level_, o, issues_);
            reader.readFields(*c.fields, *c.type, c.type->name);
        }
        for (auto& child : o.children) checkObject(*child);
    }

    LevelData& level_;
    IssueList& issues_;
    std::array<std::string, 32> layers_;
};

glm::quat LevelReader::eulerToQuatNormalized(const glm::vec3& e) { return glm::normalize(eulerToQuat(e)); }

}  // namespace

Level Level::parse(std::string text, std::string fileName, std::filesystem::path baseDir) {
    auto data = std::make_shared<LevelData>();
    data->fileName = fileName;
    IssueList issues;
    std::shared_ptr<const JsonDocument> doc;
    try {
        doc = JsonDocument::parse(std::move(text), fileName);
    } catch (const JsonSyntaxError& e) {
        issues.add({fileName, e.pos, "", e.what()});
        issues.throwIfAny();
    }
    data->docs.push_back(doc);
    LevelReader reader(*data, issues);
    reader.readRoot(*doc, baseDir);
    // Values refer to objects and types; they are checked only on a sound structure, so
    // one fault is not reported again as a string of dangling references.
    if (issues.empty()) reader.checkValues();
    issues.throwIfAny();
    return Level(std::move(data));
}

Level Level::read(const std::filesystem::path& file) {
    auto text = files::readText(file);
    if (!text) throw LevelError({LevelIssue{file.string(), {}, "", "cannot read the level file"}});
    return parse(std::move(*text), file.string(), file.parent_path());
}

const std::string& Level::fileName() const { return data_->fileName; }

size_t Level::objectCount() const { return data_->objectCount; }

std::vector<LevelIssue> checkLevelFile(const std::filesystem::path& file) {
    try {
        Level::read(file);
    } catch (const LevelError& e) {
        return e.issues();
    }
    return {};
}

}  // namespace dusk
