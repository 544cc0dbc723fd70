// Phase two of loading: objects are made from the checked drafts in one construction batch.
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

// Makes the object before its children, since each child is created with its parent in hand. Every
// object and component is recorded under the address of its draft, which is how setFields finds it
// again, so the drafts must stay in place until the build ends.
void makeObject(Engine& engine, const ObjectDraft& draft, GameObject* parent, BuildMaps& maps) {
    GameObject& o = engine.createObject(draft.name, parent);
    maps.objects[&draft] = &o;
    o.setTag(draft.tag);
    o.setLayer(draft.layer);
    o.transform().setLocalPosition(draft.position);
    o.transform().setLocalRotation(draft.rotation);
    o.transform().setLocalScale(draft.scale);
    if (!draft.active) o.setActive(false);
    for (auto& c : draft.components) maps.components[&c] = o.addComponent(*c.type);
    for (auto& child : draft.children) makeObject(engine, *child, &o, maps);
}

// Needs makeObject to have run over the whole level first: a reference may point at an object that
// comes later in the file, and it is linked through the maps.
void setFields(const LevelData& level, const ObjectDraft& draft, const BuildMaps& maps) {
    for (auto& c : draft.components) {
        Component* made = maps.components.at(&c);
        for (size_t i = 0; i < c.fields.size(); ++i) {
            const FieldLayer& layer = c.fields[i];
            IssueList issues;
            // Each layer gets its own reader, because a template's fields and the overrides on
            // them can come from different files and positions are looked up in the layer's own
            // document.
            ValueReader reader(level, draft, issues, &maps, layer.doc);
            for (auto it = layer.fields->begin(); it != layer.fields->end(); ++it) {
                const FieldInfo* f = c.type->findField(it.key());
                // If layer 0 gives a field 5 and layer 1 gives it 8, layer 0 skips it here, so the
                // component's setter is called once, with 8.
                if (!f || c.overridden(i, it.key())) continue;
                Value v = reader.read(it.value(), f->type, c.type->name + "." + it.key());
                try {
                    f->set(made, v);
                } catch (const std::exception& e) {
                    // The check accepted the value but the component refused it: report it the
                    // way every level fault is reported, and make the rest of the level.
                    issues.add(*layer.doc, it.value(), draft.path, c.type->name + "." + it.key() + ": " + e.what());
                }
            }
            // Logged rather than thrown, because by now the objects exist and the rest of the
            // level should still get its fields.
            for (auto& i : issues.issues()) Log::instance().error(i.text());
        }
    }
    for (auto& child : draft.children) setFields(level, *child, maps);
}

}  // namespace

void Level::build(Engine& engine) const {
    const LevelData& level = *data_;
    Layers::reset();
    for (auto& [index, name] : level.layerNames) Layers::setName(index, name);
    engine.system<LevelSettings>().set(level.settings);

    // The batch stays open until every field is set; closing it earlier would let components awake
    // with fields unset or references unlinked.
    engine.beginConstruction();
    BuildMaps maps;
    for (auto& r : level.roots) makeObject(engine, *r, nullptr, maps);
    if (level.templates) makeObject(engine, *level.templates, nullptr, maps);
    for (auto& r : level.roots) setFields(level, *r, maps);
    if (level.templates) setFields(level, *level.templates, maps);
    engine.endConstruction();
}

// The file is read and checked when the preparer runs, so a LevelError comes out before there is a
// function to build with. The returned function holds its own Level, which shares the drafts and
// keeps them alive until it is called.
void installLevelReader(SceneManager& scenes) {
    scenes.setFilePreparer([](const SceneEntry& entry) -> std::function<void(Engine&)> {
        Level level = Level::read(entry.file);
        return [level](Engine& engine) { level.build(engine); };
    });
}

}  // namespace dusk
