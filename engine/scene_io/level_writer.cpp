/*
 * Gathers the state of a running engine into the text of a level: settings, templates and root
 * objects become one JSON object, which saveLevel writes to disk. Each object comes from
 * objectToJson in its level form, children included. Destroyed and persistent roots are left out.
 */
#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/platform/level_settings.h"
#include "engine/scene_io/json_print.h"
#include "engine/scene_io/level_file.h"
#include "engine/scene_io/scene_json.h"

namespace dusk {

namespace {
Json settingsToJson(const Value& v) {
    if (v.isMap()) {
        Json m = Json::object();
        for (auto& [k, e] : v.asMap()) m[k] = settingsToJson(e);
        return m;
    }
    if (v.isList()) {
        Json a = Json::array();
        for (auto& e : v.asList()) a.push_back(settingsToJson(e));
        return a;
    }
    return valueToJson(v, TypeDesc{Kind::Any});
}
}  // namespace

std::string writeLevel(const Engine& engine) {
    // Has to live until the last objectToJson call below, since links are checked for ambiguous
    // paths only while it exists.
    WritingLevel writing;
    Json level = Json::object();
    if (auto* s = engine.findSystem<LevelSettings>(); s && !s->all().empty()) level["settings"] = settingsToJson(Value(s->all()));
    Json objects = Json::array();
    Json templates = Json::array();
    for (GameObject* r : engine.roots()) {
        if (r->destroyed() || r->persistent()) continue;
        // The holder itself is not written; its children become the level's templates.
        if (r->name() == kTemplateHolderName) {
            for (GameObject* t : r->children())
                if (!t->destroyed()) templates.push_back(objectToJson(*t, true));
            continue;
        }
        objects.push_back(objectToJson(*r, true));
    }
    if (!templates.empty()) level["templates"] = std::move(templates);
    level["objects"] = std::move(objects);
    return printJson(level);
}

bool saveLevel(const Engine& engine, const std::filesystem::path& file) {
    return files::writeText(file, writeLevel(engine));
}

}  // namespace dusk
