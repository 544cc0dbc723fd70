// Phase two of loading: objects are made from the checked specs in one construction batch.
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/platform/level_settings.h"
#include "engine/platform/scene_manager.h"
#include "engine/scene_io/level_file.h"
#include "engine/scene_io/level_model.h"
#include "engine/scene_io/level_values.h"

namespace dusk {

namespace {

void makeObject(Engine& engine, const ObjectSpec& spec, GameObject* parent, BuildMaps& maps) {
    GameObject& o = engine.createObject(spec.name, parent);
    maps.objects[&spec] = &o;
    o.setTag(spec.tag);
    o.setLayer(spec.layer);
    o.transform().setLocalPosition(spec.position);
    o.transform().setLocalRotation(spec.rotation);
    o.transform().setLocalScale(spec.scale);
    if (!spec.active) o.setActive(false);
    for (auto& c : spec.components) maps.components[&c] = o.addComponent(*c.type);
    for (auto& child : spec.children) makeObject(engine, *child, &o, maps);
}

void setFields(const LevelData& level, const ObjectSpec& spec, const BuildMaps& maps) {
    for (auto& c : spec.components) {
        if (!c.fields) continue;
        Component* made = maps.components.at(&c);
        IssueList issues;
        ValueReader reader(level, spec, issues, &maps);
        for (auto it = c.fields->begin(); it != c.fields->end(); ++it) {
            const FieldInfo* f = c.type->findField(it.key());
            if (!f) continue;
            Value v = reader.read(it.value(), f->type, c.type->name + "." + it.key());
            try {
                f->set(made, v);
            } catch (const std::exception& e) {
                // The check accepted the value but the component refused it: report it the
                // way every level fault is reported, and make the rest of the level.
                issues.add(*spec.doc, it.value(), spec.path, c.type->name + "." + it.key() + ": " + e.what());
            }
        }
        for (auto& i : issues.issues()) Log::instance().error(i.text());
    }
    for (auto& child : spec.children) setFields(level, *child, maps);
}

}  // namespace

void Level::build(Engine& engine) const {
    const LevelData& level = *data_;
    Layers::reset();
    for (auto& [index, name] : level.layerNames) Layers::setName(index, name);
    engine.system<LevelSettings>().set(level.settings);

    engine.beginConstruction();
    BuildMaps maps;
    for (auto& r : level.roots) makeObject(engine, *r, nullptr, maps);
    if (level.templates) makeObject(engine, *level.templates, nullptr, maps);
    for (auto& r : level.roots) setFields(level, *r, maps);
    if (level.templates) setFields(level, *level.templates, maps);
    engine.endConstruction();
}

void installLevelReader(SceneManager& scenes) {
    scenes.setFilePreparer([](const SceneEntry& entry) -> std::function<void(Engine&)> {
        Level level = Level::read(entry.file);
        return [level](Engine& engine) { level.build(engine); };
    });
}

}  // namespace dusk
