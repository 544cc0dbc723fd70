#pragma once
// The level as read and checked, before anything exists in the engine: the first of the
// two loading phases fills it, the second makes objects from it. Internal to scene_io.
#include "engine/core/reflect.h"
#include "engine/core/value.h"
#include "engine/scene_io/json_document.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dusk {

struct ObjectDraft;

// One "fields" object set on a component. A placed template's component has its own
// fields first, then each override that names it, in the order written; later ones win.
struct FieldLayer {
    const JsonDocument* doc = nullptr;  // the file the fields are written in
    const Json* fields = nullptr;
};

struct ComponentDraft {
    const TypeInfo* type = nullptr;
    const Json* node = nullptr;  // the component's entry
    std::vector<FieldLayer> fields;
    ObjectDraft* owner = nullptr;

    // Whether a layer after `layer` sets `field`: the earlier value is neither checked nor
    // set, so a template may name a path that only its usual level has.
    bool overridden(size_t layer, const std::string& field) const {
        for (size_t i = layer + 1; i < fields.size(); ++i)
            if (fields[i].fields->contains(field)) return true;
        return false;
    }
};

struct ObjectDraft {
    const JsonDocument* doc = nullptr;
    const Json* node = nullptr;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentDraft> components;
    std::vector<std::unique_ptr<ObjectDraft>> children;
    ObjectDraft* parent = nullptr;
    std::string path;
};

struct LevelData {
    std::string fileName;
    std::vector<std::shared_ptr<const JsonDocument>> docs;  // the level, then its template files
    std::vector<std::string> templateFiles;                  // every template file read, in order
    std::vector<std::unique_ptr<ObjectDraft>> roots;
    std::unique_ptr<ObjectDraft> templates;  // the hidden holder; null when the level has none
    std::vector<std::pair<int, std::string>> layerNames;
    ValueMap settings;
    size_t objectCount = 0;
};

// What phase two made of each draft, so references can be linked.
struct BuildMaps {
    std::unordered_map<const ObjectDraft*, GameObject*> objects;
    std::unordered_map<const ComponentDraft*, Component*> components;
};

// ---- references (level_paths.cpp)

// Resolves an object path against the level: absolute from a root ("House/Door1", templates
// as "[Templates]/Bullet") or relative to `from` (".", "./Arm/Hand", "../Door2").
// Null with `error` set when nothing or more than one object matches.
const ObjectDraft* resolveObjectPath(const LevelData& level, std::string_view path, const ObjectDraft& from,
                                    std::string& error);
// "path", "path:Type" or "path:Type[1]"; `wanted` is the type the field holds (null: any).
const ComponentDraft* resolveComponentPath(const LevelData& level, std::string_view ref, const ObjectDraft& from,
                                          const TypeInfo* wanted, std::string& error);
// Whether a component of `type` answers to `name` (its own or a base type's name).
bool typeAnswersTo(const TypeInfo& type, std::string_view name);

}  // namespace dusk
