#pragma once
// GameObject: a named node of the scene with a transform, components and children. Objects
// are made and destroyed through the Engine, which owns them.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

class Engine;
class TypeInfo;
template <class T>
const TypeInfo& typeOf();

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    void setActive(bool active);
    // Destroy was called; the object is freed at the end of the frame.
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // A descendant by relative path of names ("Arms/Holder"). "Slot#2" is the second of
    // the children named "Slot" (counting from 1); a plain name is the first of them.
    GameObject* findChild(std::string_view relativePath) const;
    void setParent(GameObject* parent, bool worldPositionStays = true);
    GameObject& root();
    // "House/Door1": names from the root, separated by '/'. Where siblings share a name,
    // each step says which of them it is ("Slots/Slot#1", "Slots/Slot#2"), so a path
    // always names one object.
    std::string path() const;
    // This object's step in its path: its name, or "Name#N" among same-named siblings.
    std::string pathStep() const;
    // The object that `step` names among `siblings`: an exact name first, else "Name#N".
    static GameObject* stepAmong(const std::vector<GameObject*>& siblings, std::string_view step);

    // Components, in the order they were added.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(typeOf<T>()));
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // By registered type name (base types match too).
    Component* getComponent(std::string_view typeName) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Messages by name: runs the method of that name on every component of the object that
    // has one, in component order; no receiver is required. Objects inactive in the
    // hierarchy receive nothing; disabled components do receive.
    void sendMessage(std::string_view method, const Value& arg = {});
    // This object, then its parents up to the root.
    void sendMessageUpwards(std::string_view method, const Value& arg = {});
    // This object, then all its descendants.
    void broadcastMessage(std::string_view method, const Value& arg = {});

    // Kept across scene loads (set on the root through Engine::dontDestroyOnLoad).
    bool persistent() const;

private:
    friend class Engine;
    friend class Component;
    template <class T>
    friend const TypeInfo& typeOf();

    void refreshActive(bool parentActive);
    void awakeComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    // Components are awoken only once the whole level or copy exists.
    bool constructing_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (GameObject* c : children_)
        if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (GameObject* c : children_)
        for (T* t : c->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace dusk
