// Phase one of loading: the whole level is read into drafts and checked; the engine is not
// touched.
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/platform/files.h"
#include "engine/scene_io/content_registry.h"
#include "engine/scene_io/level_file.h"
#include "engine/scene_io/level_model.h"
#include "engine/scene_io/level_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>

namespace dusk {

namespace {

// Turns the JSON text of a level, and of the template files it names, into a tree of object
// drafts, gathering problems in one issue list instead of stopping at the first. Level::parse
// drives it: readRoot builds the structure, then checkValues looks at component fields if no issue
// was recorded. Level::read feeds it from disk, and checkLevelFile turns the thrown error into a
// list. Placing a template runs the ordinary object reading over the template file's tree, then
// lays the placing object's keys and overrides on top. Drafts keep raw pointers into the parsed
// documents, so LevelData holds those documents too.
constexpr const char* kObjectKeys = "name, template, tag, layer, active, transform, components, children";
// These key lists only feed error messages. Which keys are accepted is decided in readObjectKey
// and its callers, so a new key has to be added in both places.
constexpr const char* kPlacingKeys = "name, template, overrides, tag, layer, active, transform, components, children";
constexpr const char* kOverrideKeys = "target, component, fields, tag, layer, active, transform, components, children";

// The same file named two ways ("shared/a.json", "x/../shared/a.json") is read once.
std::string fileKey(const std::filesystem::path& file) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(file, ec);
    // weakly_canonical resolves the part of the path that exists and tidies the rest, so a missing
    // file still gets a key. On an error the purely textual normal form is used instead.
    return (ec ? file.lexically_normal() : canonical).string();
}

// Template files are named relative to the file that names them, and must stay inside the
// level's own folder or the game's content folder: a name climbing out of them ("../../x",
// "/etc/x") could read any file on the machine through a level.
bool staysInside(const std::filesystem::path& file, const std::filesystem::path& root) {
    auto normal = file.lexically_normal();
    // An empty root stands for the working folder: Level::read passes parent_path(), which is
    // empty for a bare name such as "a.json". Only relative names can be judged against it, so
    // absolute ones are refused.
    if (root.empty()) {
        if (normal.is_absolute()) return false;
    } else {
        // One of the two may be relative to the working folder, the other absolute.
        std::error_code ec;
        auto from = std::filesystem::absolute(root, ec).lexically_normal();
        normal = std::filesystem::absolute(normal, ec).lexically_normal().lexically_relative(from);
    }
    // With root /g/levels, the file /g/levels/shared/a.json becomes shared/a.json and passes,
    // while /g/x.json becomes ../x.json and fails. The path is empty when no relative form exists,
    // for example between two drives on Windows, and that fails as well.
    return !normal.empty() && *normal.begin() != "..";
}

// Reads one level into the LevelData it is given. Call readRoot first and checkValues after it on
// the same instance. Most read functions record an issue and carry on with the next key or
// element, so one run reports as much as it can; a null or false result means the issue has been
// recorded already.
class LevelReader {
public:
    LevelReader(LevelData& level, IssueList& issues) : level_(level), issues_(issues) {
        // Starting from the engine's own names lets objects use them without any settings, and
        // lets readSettings find clashes with them.
        for (int i = 0; i < 32; ++i) layers_[i] = Layers::builtInName(i);
    }

    void readRoot(const JsonDocument& doc, const std::filesystem::path& baseDir) {
        // The folder must be known before anything is read, because includes and placed templates
        // look up their document here to resolve relative names.
        dirs_[&doc] = baseDir;
        rootDir_ = baseDir;
        const Json& root = doc.root();
        if (!root.is_object()) {
            issues_.add(doc, root, "", std::string("expected the level {\"objects\": [...]}, got ") + jsonKindName(root));
            return;
        }
        reportDuplicateKeys(doc);
        // An unknown key is reported but does not stop the reading, so faults further down are
        // found in the same run.
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& k = it.key();
            if (k != "settings" && k != "include" && k != "templates" && k != "objects")
                issues_.addAtKey(doc, it.value(), "",
                                 "a level has no key '" + k + "'; it has settings, include, templates, objects");
        }
        // Layer names first: objects name their layers.
        if (auto s = root.find("settings"); s != root.end()) readSettings(doc, *s);
        // The layer table is already complete here. Template files have no settings of their own,
        // so the layer names inside them are looked up in the level's table.
        if (auto inc = root.find("include"); inc != root.end()) readIncludes(doc, *inc);
        if (auto t = root.find("templates"); t != root.end()) readTemplates(doc, *t);
        if (auto o = root.find("objects"); o != root.end()) {
            if (!o->is_array()) {
                issues_.add(doc, *o, "", std::string("\"objects\": expected a list of objects, got ") + jsonKindName(*o));
            } else {
                // A null draft means the object could not be built and its issue is recorded; its
                // siblings are still read.
                for (auto& j : *o)
                    if (auto draft = readObject(doc, j, nullptr)) level_.roots.push_back(std::move(draft));
            }
        }
    }

    // Field values are checked once every object is known, so references may point forwards.
    void checkValues() {
        for (auto& r : level_.roots) checkObject(*r);
        // The templates hang under their own holder and not under the roots, so they need a
        // separate walk.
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
        // The whole settings object is kept, whatever its keys. Only "layers" is examined further
        // here.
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
            // from_chars stops at the first character it cannot use, so the end pointer has to be
            // compared too: "12a" gives 12 but leaves p on the 'a' and is refused. "-1" parses
            // fully and is caught by the range test.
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
            // Listing an engine layer under the name it already has is accepted; only a different
            // name is an issue.
            if (!builtIn.empty() && builtIn != name) {
                issues_.add(doc, it.value(), "", "layer " + k + " is the engine's '" + builtIn + "' and keeps that name");
                continue;
            }
            // layers_ holds both the engine's names and those accepted earlier in this loop, so a
            // clash with either is found. Names must be unique because readLayer takes the first
            // match.
            for (int i = 0; i < 32; ++i)
                if (i != index && layers_[i] == name) {
                    issues_.add(doc, it.value(), "", "layer name '" + name + "' is already layer " + std::to_string(i));
                    // The break leaves only the inner loop, so the emptied name tells the outer
                    // loop to skip this entry.
                    name.clear();
                    break;
                }
            if (name.empty()) continue;
            layers_[index] = name;
            level_.layerNames.emplace_back(index, name);
        }
    }

    void readIncludes(const JsonDocument& doc, const Json& inc) {
        if (!inc.is_array()) {
            issues_.add(doc, inc, "", std::string("\"include\": expected a list of template files, got ") + jsonKindName(inc));
            return;
        }
        for (auto& f : inc) {
            if (!f.is_string()) {
                issues_.add(doc, f, "", std::string("\"include\": expected a file name, got ") + jsonKindName(f));
                continue;
            }
            // The result is not needed: opening the file already adds its templates to the level.
            // The name is resolved against the folder of the file that holds the include, which
            // need not be the level's folder.
            openTemplateFile(doc, f, dirs_[&doc] / f.get<std::string>());
        }
    }

    struct TemplateFile {
        const JsonDocument* doc = nullptr;  // null: the file could not be read
        const Json* object = nullptr;       // the tree it places, when it has one
    };

    // A template file is read once however often it is included or placed: its templates
    // join the level's, and its "object" is what placing it makes. `at` is where it is named.
    const TemplateFile* openTemplateFile(const JsonDocument& doc, const Json& at, const std::filesystem::path& file) {
        std::string key = fileKey(file);
        // A file that failed earlier is still in the map with a null doc. Naming it again returns
        // null without a second issue, so a broken file used ten times is reported once.
        if (auto it = files_.find(key); it != files_.end()) return it->second.doc ? &it->second : nullptr;
        TemplateFile& entry = files_[key];  // entered before reading, so includes that loop stop here
        // The content folder is tested only when one is set, because staysInside takes an empty
        // root to mean the working folder and would accept relative names on that ground.
        if (!staysInside(file, rootDir_) && (contentFolder().empty() || !staysInside(file, contentFolder()))) {
            issues_.add(doc, at, "", "'" + (at.is_string() ? at.get<std::string>() : file.string()) +
                                        "' is not a file inside the level's folder or the content folder");
            return nullptr;
        }
        auto text = files::readText(file);
        if (!text) {
            issues_.add(doc, at, "", "cannot read the template file " + file.string());
            return nullptr;
        }
        std::shared_ptr<const JsonDocument> sub;
        try {
            sub = JsonDocument::parse(std::move(*text), file.string());
        } catch (const JsonSyntaxError& e) {
            issues_.add({file.string(), e.pos, "", e.what()});
            return nullptr;
        }
        // The level shares ownership of the document from here on. Drafts and TemplateFile entries
        // point straight into its JSON, so it must live as long as they do.
        level_.docs.push_back(sub);
        level_.templateFiles.push_back(file.string());
        // This has to come before the file's includes and templates are read, since their relative
        // names start from this folder.
        dirs_[sub.get()] = file.parent_path();
        entry.doc = sub.get();
        reportDuplicateKeys(*sub);
        const Json& root = sub->root();
        if (!root.is_object()) {
            issues_.add(*sub, root, "", "expected a template file {\"object\": {...}} or {\"templates\": [...]}");
            // Clearing doc again marks the file as unusable, so later uses get null from the
            // lookup at the top.
            entry.doc = nullptr;
            return nullptr;
        }
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "templates" && it.key() != "include" && it.key() != "object")
                issues_.addAtKey(*sub, it.value(), "",
                                 "a template file has only \"object\", \"templates\" and \"include\", not '" + it.key() + "'");
        if (auto inc = root.find("include"); inc != root.end()) readIncludes(*sub, *inc);
        if (auto t = root.find("templates"); t != root.end()) readTemplates(*sub, *t);
        // The pointer refers to a node inside the parsed document. The tree is not read here but
        // in placeTemplate, once for each placing, so each copy gets its own drafts.
        if (auto o = root.find("object"); o != root.end()) entry.object = &*o;
        return &entry;
    }

    void readTemplates(const JsonDocument& doc, const Json& t) {
        if (!t.is_array()) {
            issues_.add(doc, t, "", std::string("\"templates\": expected a list of objects, got ") + jsonKindName(t));
            return;
        }
        // The holder is made on the first list of templates, whether it comes from the level or
        // from an included file. Later lists add to the same holder, whose doc and node keep
        // pointing at the first.
        if (!level_.templates) {
            level_.templates = std::make_unique<ObjectDraft>();
            level_.templates->doc = &doc;
            level_.templates->node = &t;
            level_.templates->name = kTemplateHolderName;
            level_.templates->path = kTemplateHolderName;
            level_.templates->active = false;  // copies are made active; the originals never run
            // The holder counts as an object itself; the templates under it are counted by
            // readObject.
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
        // Numbers are written to `out` as they are read, so [1, 2, "x"] changes x and y before it
        // fails. The recorded issue makes Level::parse throw, so the half-written draft does not
        // reach a caller.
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
            // Only the keys present are written. When a placing object or an override gives just a
            // position, the rotation and scale from the template stay as they were.
            if (k == "position") {
                readVec3(doc, v, o.path, "position", o.position);
            } else if (k == "scale") {
                readVec3(doc, v, o.path, "scale", o.scale);
            } else if (k == "rotation") {
                // The length of the list picks the form: four numbers are a quaternion, and
                // anything else goes to readVec3 as Euler angles, which reports every length but
                // three.
                if (v.is_array() && v.size() == 4) {
                    // The file order is x, y, z, w, while the glm constructor takes w first. [0,
                    // 0, 0, 2] becomes quat(2, 0, 0, 0) and is normalized to w = 1, so the file
                    // need not give a unit quaternion.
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
        // A registered type is not enough: it must be a component and have a create function. The
        // suggestions are filtered by the same two conditions, so they offer only types that would
        // be accepted.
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
        // The owner is a plain pointer to the draft. Drafts live behind unique_ptr, so the address
        // holds when the object is moved into its parent's list.
        draft.owner = &o;
        if (auto f = c.find("fields"); f != c.end()) {
            // The component is added even when "fields" is missing or malformed, so an override
            // that targets it does not raise a further issue. Given fields become the first layer;
            // overrides append later ones.
            if (!f->is_object()) issues_.add(doc, *f, o.path, name + ": \"fields\" must be an object {\"field\": value}");
            else draft.fields.push_back({&doc, &*f});
        }
        o.components.push_back(draft);
    }

    // `nameOverride`: the name the object that places this tree gives it.
    std::unique_ptr<ObjectDraft> readObject(const JsonDocument& doc, const Json& j, ObjectDraft* parent,
                                            const std::string* nameOverride = nullptr) {
        std::string parentPath = parent ? parent->path : "";
        if (!j.is_object()) {
            issues_.add(doc, j, parentPath, std::string("expected an object {\"name\": ...}, got ") + jsonKindName(j));
            return nullptr;
        }
        // The name override is passed along, so the outermost placing decides. If the level places
        // a.json as "Player" and the object in a.json itself places b.json, the tree from b.json
        // is called "Player".
        if (j.contains("template")) return placeTemplate(doc, j, parent, nameOverride);
        auto o = std::make_unique<ObjectDraft>();
        o->doc = &doc;
        o->node = &j;
        o->parent = parent;
        // When a placing object supplies the name, the template's own "name" is neither used nor
        // checked.
        if (nameOverride) {
            o->name = *nameOverride;
        } else {
            auto name = j.find("name");
            // checkName returns false when there is no name, so the iterator is dereferenced below
            // only when it points at an element.
            if (!checkName(doc, j, parent, name == j.end() ? nullptr : &*name)) return nullptr;
            o->name = name->get<std::string>();
        }
        // The path must be set before the keys are read: issues quote it, and children build their
        // own paths from it.
        o->path = parent ? parent->path + "/" + o->name : o->name;
        ++level_.objectCount;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "name") continue;
            if (k == "overrides")
                issues_.addAtKey(doc, it.value(), o->path, "overrides belong to an object that places a \"template\"");
            else if (!readObjectKey(doc, k, it.value(), *o))
                issues_.addAtKey(doc, it.value(), o->path, "an object has no key '" + k + "'; it has " + kObjectKeys);
        }
        return o;
    }

    // An object's name: text, not empty, and usable in paths.
    bool checkName(const JsonDocument& doc, const Json& j, const ObjectDraft* parent, const Json* name) {
        std::string parentPath = parent ? parent->path : "";
        if (!name || !name->is_string() || name->get<std::string>().empty()) {
            issues_.add(doc, name ? *name : j, parentPath, "an object needs a \"name\"");
            return false;
        }
        // From here the name can be used as text. Bad characters or the reserved holder name are
        // recorded, yet the result is still true, so the object's other keys and children are
        // checked in the same run.
        std::string n = name->get<std::string>();
        std::string path = parent ? parentPath + "/" + n : n;
        if (n.find_first_of("/:") != std::string::npos || n == "." || n == "..")
            issues_.add(doc, *name, path, "a name cannot contain '/' or ':' nor be '.' or '..' (paths use them)");
        // The holder's name is reserved only at the top level, where the holder itself would sit;
        // a child may use it.
        if (!parent && n == kTemplateHolderName)
            issues_.add(doc, *name, path, std::string("the name '") + kTemplateHolderName + "' is kept for the templates");
        return true;
    }

    // The keys an object, a placed template and an override share. False for any other key.
    bool readObjectKey(const JsonDocument& doc, const std::string& k, const Json& v, ObjectDraft& o) {
        // These keys work on a draft that may already hold values. Tag, layer and active replace
        // what was there, while components and children are added to the existing lists, so a
        // placing object can extend a template's tree but not remove from it.
        if (k == "tag") {
            if (v.is_string()) o.tag = v.get<std::string>();
            else issues_.add(doc, v, o.path, std::string("tag: expected text, got ") + jsonKindName(v));
        } else if (k == "layer") {
            readLayer(doc, v, o);
        } else if (k == "active") {
            if (v.is_boolean()) o.active = v.get<bool>();
            else issues_.add(doc, v, o.path, std::string("active: expected true or false, got ") + jsonKindName(v));
        } else if (k == "transform") {
            readTransform(doc, v, o);
        } else if (k == "components") {
            if (!v.is_array()) issues_.add(doc, v, o.path, std::string("components: expected a list, got ") + jsonKindName(v));
            else
                for (auto& c : v) readComponent(doc, c, o);
        } else if (k == "children") {
            if (!v.is_array()) {
                issues_.add(doc, v, o.path, std::string("children: expected a list of objects, got ") + jsonKindName(v));
            } else {
                for (auto& c : v)
                    if (auto child = readObject(doc, c, &o)) o.children.push_back(std::move(child));
            }
        } else {
            return false;
        }
        return true;
    }

    // {"name": "Player", "template": "shared/player.json", "transform": ..., "overrides": [...]}
    // makes the template file's object tree under that name; the placing object's own keys
    // and then its overrides are laid over the tree.
    std::unique_ptr<ObjectDraft> placeTemplate(const JsonDocument& doc, const Json& j, ObjectDraft* parent,
                                               const std::string* nameOverride) {
        std::string parentPath = parent ? parent->path : "";
        const Json& t = j.at("template");
        if (!t.is_string() || t.get<std::string>().empty()) {
            issues_.add(doc, t, parentPath, std::string("template: expected a template file's name, got ") + jsonKindName(t));
            return nullptr;
        }
        // The name stays unset when neither the caller nor the placing object gives one;
        // readObject then requires the template's tree to bring its own.
        std::optional<std::string> name;
        if (nameOverride) {
            name = *nameOverride;
        } else if (auto n = j.find("name"); n != j.end()) {
            if (!checkName(doc, j, parent, &*n)) return nullptr;
            name = n->get<std::string>();
        }
        std::filesystem::path file = dirs_[&doc] / t.get<std::string>();
        std::string key = fileKey(file);
        // placing_ holds the chain of files now being placed, so this catches indirect loops as
        // well. If a.json places b.json and b.json places a.json, the second a.json is found here
        // before the recursion can run on without end.
        if (std::find(placing_.begin(), placing_.end(), key) != placing_.end()) {
            issues_.add(doc, t, parentPath, "template: " + t.get<std::string>() + " places itself");
            return nullptr;
        }
        const TemplateFile* tf = openTemplateFile(doc, t, file);
        if (!tf) return nullptr;
        // A file with only "templates" or "include" is valid to include, but there is nothing in
        // it to place.
        if (!tf->object) {
            issues_.add(doc, t, parentPath, "template: " + file.string() + " has no \"object\" to place");
            return nullptr;
        }
        placing_.push_back(key);
        // The tree is read with the template file's own document, so relative names and reported
        // positions refer to that file. The parent is the placing object's, which gives the paths
        // their place in the level.
        auto o = readObject(*tf->doc, *tf->object, parent, name ? &*name : nullptr);
        // The chain ends before the placing object's own keys are read. Children listed there
        // belong to this file and may place the same template again without counting as a loop.
        placing_.pop_back();
        if (!o) return nullptr;
        const Json* overrides = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "name" || k == "template") continue;
            // Overrides are set aside until the other keys are done, whatever the order in the
            // file. They can therefore target children and components that the placing object
            // itself adds.
            if (k == "overrides") overrides = &it.value();
            else if (!readObjectKey(doc, k, it.value(), *o))
                issues_.addAtKey(doc, it.value(), o->path,
                                 "an object that places a template has no key '" + k + "'; it has " + kPlacingKeys);
        }
        if (overrides) readOverrides(doc, *overrides, *o);
        return o;
    }

    // [{"target": "CameraHolder/Camera", "component": "Camera", "fields": {...}}, {"target": ".", "active": false}]
    void readOverrides(const JsonDocument& doc, const Json& list, ObjectDraft& placed) {
        if (!list.is_array()) {
            issues_.add(doc, list, placed.path,
                        std::string("overrides: expected a list of {\"target\": path, ...}, got ") + jsonKindName(list));
            return;
        }
        for (auto& e : list) {
            if (!e.is_object()) {
                issues_.add(doc, e, placed.path, std::string("overrides: expected {\"target\": path, ...}, got ") + jsonKindName(e));
                continue;
            }
            auto target = e.find("target");
            if (target == e.end() || !target->is_string()) {
                issues_.add(doc, target == e.end() ? e : *target, placed.path,
                            "override: needs a \"target\", the path of an object inside the template (\".\" for its top)");
                continue;
            }
            std::string error;
            // The target is looked up in the tree as it stands now, so an entry can reach objects
            // added by the entries before it.
            ObjectDraft* o = findPlaced(placed, target->get<std::string>(), error);
            if (!o) {
                issues_.add(doc, *target, placed.path, "override: " + error);
                continue;
            }
            const Json* component = nullptr;
            const Json* fields = nullptr;
            // The shared keys are applied to the target straight away, while component and fields
            // are only remembered, as each needs the other and may come in either order.
            for (auto it = e.begin(); it != e.end(); ++it) {
                const std::string& k = it.key();
                if (k == "target") continue;
                if (k == "component") component = &it.value();
                else if (k == "fields") fields = &it.value();
                else if (!readObjectKey(doc, k, it.value(), *o))
                    issues_.addAtKey(doc, it.value(), o->path, "an override has no key '" + k + "'; it has " + kOverrideKeys);
            }
            if (!component && fields) {
                issues_.addAtKey(doc, *fields, o->path, "override: \"fields\" need the \"component\" they are set on");
                continue;
            }
            if (!component) continue;
            // The lookup runs after the loop, so it also sees components added by this entry's own
            // "components" key, and no later push_back can invalidate the returned pointer before
            // it is used.
            ComponentDraft* c = findComponent(doc, *component, *o);
            if (!c) continue;
            if (!fields) issues_.add(doc, *component, o->path, "override: a \"component\" needs the \"fields\" to set on it");
            else if (!fields->is_object())
                issues_.add(doc, *fields, o->path, std::string("override: \"fields\": expected {\"field\": value}, got ") +
                                                       jsonKindName(*fields));
            else c->fields.push_back({&doc, fields});
        }
    }

    // A path inside a placed tree: "." is its top, "Arms/Holder" (or "./Arms/Holder") below it.
    static ObjectDraft* findPlaced(ObjectDraft& top, std::string path, std::string& error) {
        if (path.rfind("./", 0) == 0) path = path.substr(2);
        if (path == "." || path.empty()) return &top;
        ObjectDraft* at = &top;
        size_t start = 0;
        // Each round handles one step of the path. The loop admits start == path.size() so that a
        // trailing slash is noticed: "Arms/" gives the step "Arms" and then an empty step, which
        // is refused.
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (step == ".." || step == "." || step.empty()) {
                error = "'" + path + "': a target lies inside the placed template (\".\" or a path such as \"Arms/Holder\")";
                return nullptr;
            }
            ObjectDraft* found = nullptr;
            // Siblings may share a name, so all children are counted instead of stopping at the
            // first match. A target that fits two of them is an error, not a silent choice.
            int count = 0;
            std::vector<std::string> names;
            for (auto& c : at->children) {
                names.push_back(c->name);
                if (c->name == step) {
                    found = c.get();
                    ++count;
                }
            }
            if (count == 0) {
                error = "no object '" + step + "' under " + at->path + didYouMean(step, names);
                return nullptr;
            }
            if (count > 1) {
                error = "'" + step + "' under " + at->path + " is ambiguous: " + std::to_string(count) + " children have that name";
                return nullptr;
            }
            at = found;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }

    // "Light" or "AudioSource[1]" (the second of its kind) on `o`.
    ComponentDraft* findComponent(const JsonDocument& doc, const Json& ref, ObjectDraft& o) {
        if (!ref.is_string()) {
            issues_.add(doc, ref, o.path, std::string("override: component: expected a type name, got ") + jsonKindName(ref));
            return nullptr;
        }
        std::string type = ref.get<std::string>();
        int index = 0;
        if (auto open = type.find('['); open != std::string::npos && type.back() == ']') {
            // For "AudioSource[1]" the bracket is at 11 and the length is 14, so 14 - 11 - 2 = 1
            // character is taken: "1". "Light[]" gives no digits, which from_chars refuses.
            std::string digits = type.substr(open + 1, type.size() - open - 2);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec != std::errc() || p != digits.data() + digits.size() || index < 0) {
                issues_.add(doc, ref, o.path, "override: component '" + type + "': expected Type or Type[n]");
                return nullptr;
            }
            type = type.substr(0, open);
        }
        // `seen` counts the components that match the type, not all components. With index 1, the
        // first match compares 0 and moves on, and the second compares 1 and is returned. Without
        // brackets the index is 0, which gives the first match.
        int seen = 0;
        std::vector<std::string> names;
        for (auto& c : o.components) {
            names.push_back(c.type->name);
            if (typeAnswersTo(*c.type, type) && seen++ == index) return &c;
        }
        // The message lists what the object does have. A spelling suggestion is added only when
        // nothing matched the type; if some did, the index was too high and the name was right.
        std::string has;
        for (auto& n : names) has += (has.empty() ? "" : ", ") + n;
        issues_.add(doc, ref, o.path,
                    "override: " + o.path + " has no " + ref.get<std::string>() + (seen ? "" : didYouMean(type, names)) +
                        (has.empty() ? "; it has no components" : "; it has " + has));
        return nullptr;
    }

    void readLayer(const JsonDocument& doc, const Json& v, ObjectDraft& o) {
        // A layer given by number needs no name in the settings; only the range is checked.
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
            // The named layers passed on the way are collected so the message can suggest one of
            // them.
            if (!layers_[i].empty()) names.push_back(layers_[i]);
        }
        issues_.add(doc, v, o.path, "unknown layer '" + name + "'" + didYouMean(name, names) +
                                        "; name it in \"settings\": {\"layers\": {\"12\": \"" + name + "\"}}");
    }

    void checkObject(const ObjectDraft& o) {
        for (auto& c : o.components)
            for (size_t i = 0; i < c.fields.size(); ++i) {
                const FieldLayer& layer = c.fields[i];
                // Each layer of fields is read with the document it came from, so an issue in an
                // override points to the file that placed the template and not to the template.
                // The callback lets the reader ask the component whether a field of layer i is
                // overridden.
                ValueReader reader(level_, o, issues_, nullptr, layer.doc);
                reader.readFields(*layer.fields, *c.type, c.type->name,
                                  [&](const std::string& field) { return c.overridden(i, field); });
            }
        for (auto& child : o.children) checkObject(*child);
    }

    // Held by reference, as is the issue list: both belong to Level::parse and must outlive the
    // reader.
    LevelData& level_;
    IssueList& issues_;
    // Indexed by layer number; an empty string means that the layer has no name.
    std::array<std::string, 32> layers_;
    std::unordered_map<const JsonDocument*, std::filesystem::path> dirs_;  // where names in each file are looked up
    std::filesystem::path rootDir_;  // the level's folder: no template file lies outside it
    // Keyed by fileKey. openTemplateFile holds a reference to its entry while nested includes
    // insert more, and hands out pointers to entries; std::map keeps both valid on insertion.
    std::map<std::string, TemplateFile> files_;
    std::vector<std::string> placing_;  // the template files being placed, outermost first

};

glm::quat LevelReader::eulerToQuatNormalized(const glm::vec3& e) { return glm::normalize(eulerToQuat(e)); }

}  // namespace

// Throws if any issue was recorded, so a returned Level has passed both the structure and the
// value checks. The baseDir is where relative template names start and also a folder they may not
// leave, apart from the content folder.
Level Level::parse(std::string text, std::string fileName, std::filesystem::path baseDir) {
    auto data = std::make_shared<LevelData>();
    data->fileName = fileName;
    IssueList issues;
    std::shared_ptr<const JsonDocument> doc;
    try {
        doc = JsonDocument::parse(std::move(text), fileName);
    } catch (const JsonSyntaxError& e) {
        issues.add({fileName, e.pos, "", e.what()});
        // One issue has just been added, so this throws and the code below can rely on `doc` being
        // set.
        issues.throwIfAny();
    }
    // The drafts point into this document, so it is stored with them before reading starts.
    data->docs.push_back(doc);
    LevelReader reader(*data, issues);
    reader.readRoot(*doc, baseDir);
    // Values refer to objects and types; they are checked only on a sound structure, so
    // one fault is not reported again as a string of dangling references.
    if (issues.empty()) reader.checkValues();
    issues.throwIfAny();
    // The reader and its lookup tables end with this function; what the Level needs afterwards is
    // in the shared data.
    return Level(std::move(data));
}

Level Level::read(const std::filesystem::path& file) {
    auto text = files::readText(file);
    // An unreadable file raises the same error type as a faulty level, so callers such as
    // checkLevelFile need only one handler.
    if (!text) throw LevelError({LevelIssue{file.string(), {}, "", "cannot read the level file"}});
    return parse(std::move(*text), file.string(), file.parent_path());
}

const std::string& Level::fileName() const { return data_->fileName; }

size_t Level::objectCount() const { return data_->objectCount; }

// Tells a file meant for placing from a level by its top-level "object" key alone; nothing else in
// it is checked. An unreadable file counts as not a template.
bool isPlacedTemplateFile(const std::filesystem::path& file) {
    auto text = files::readText(file);
    if (!text) return false;
    try {
        auto doc = JsonDocument::parse(std::move(*text), file.string());
        return doc->root().is_object() && doc->root().contains("object");
    } catch (const JsonSyntaxError&) {
        return false;  // checked as a level, so its fault is reported
    }
}

// Runs the complete load and throws the Level away, keeping only its issues. An empty list means
// that the level loaded; exceptions other than LevelError pass through to the caller.
std::vector<LevelIssue> checkLevelFile(const std::filesystem::path& file) {
    try {
        Level::read(file);
    } catch (const LevelError& e) {
        return e.issues();
    }
    return {};
}

}  // namespace dusk
