// Template copies: Engine::instantiate.
#include "engine/core/engine.h"
#include "engine/core/reflect.h"

#include <unordered_map>

namespace dusk {

namespace {

// Pairs originals with their copies. The order list keeps the components in the sequence they were
// made, since the hash maps have none.
struct CloneMaps {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    std::vector<std::pair<const Component*, Component*>> order;
};

// Copies structure only: field values wait until the whole tree exists, because a field may link
// to an object or component copied later. Destroyed children and components are left out.
GameObject& copyTree(Engine& engine, const GameObject& src, GameObject* parent, CloneMaps& maps) {
    GameObject& dst = engine.createObject(src.name(), parent);
    maps.objects[&src] = &dst;
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    if (!src.activeSelf()) dst.setActive(false);
    for (auto& c : src.components()) {
        if (c->destroyed()) continue;
        Component* copy = dst.addComponent(c->typeInfo());
        maps.components[c.get()] = copy;
        maps.order.emplace_back(c.get(), copy);
    }
    for (GameObject* child : src.children())
        if (!child->destroyed()) copyTree(engine, *child, &dst, maps);
    return dst;
}

// Redirects links that point inside the copied tree to the matching copy, going down through lists
// and maps. A link to something outside it is in neither map and keeps its target, so original and
// copy then share it.
void remap(Value& v, const CloneMaps& maps) {
    if (auto* o = std::get_if<ObjectLink>(&v.data)) {
        if (auto it = maps.objects.find(o->object); it != maps.objects.end()) o->object = it->second;
    } else if (auto* c = std::get_if<ComponentLink>(&v.data)) {
        if (auto it = maps.components.find(c->component); it != maps.components.end()) c->component = it->second;
    } else if (auto* l = std::get_if<ValueList>(&v.data)) {
        for (auto& e : *l) remap(e, maps);
    } else if (auto* m = std::get_if<ValueMap>(&v.data)) {
        for (auto& [k, e] : *m) remap(e, maps);
    }
}

}  // namespace

// The construction bracket holds back awake until the fields are set. A field that can't be set is
// logged and skipped, and the rest are still copied. A copy of "Lamp" is named "Lamp(Clone)".
GameObject& Engine::instantiate(GameObject& original, GameObject* parent) {
    beginConstruction();
    CloneMaps maps;
    GameObject& root = copyTree(*this, original, parent, maps);
    root.setName(original.name() + "(Clone)");
    for (auto& [src, dst] : maps.order) {
        for (auto& field : src->typeInfo().fields) {
            Value v = field.get(src);
            remap(v, maps);
            try {
                field.set(dst, v);
            } catch (const std::exception& e) {
                Log::instance().error("Copy of " + original.path() + ": " + std::string(src->typeName()) + "." +
                                      field.name + ": " + e.what());
            }
        }
    }
    endConstruction();
    return root;
}

// The outer bracket raises the depth to 2, so the inner call's end only lowers it to 1 and awake
// runs after the position and rotation are in place.
GameObject& Engine::instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    beginConstruction();
    GameObject& root = instantiate(original, parent);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    endConstruction();
    return root;
}

}  // namespace dusk
