/*
 * Implements a scene node: its place in the tree, its path names, its active state, and the
 * creation and messaging of its components. Activity flows downwards: setActive and setParent both
 * end in refreshActive, which recomputes the state from the parent's, runs the component callbacks
 * and recurses into the children. Callbacks go through the engine's guarded call, while tree, name
 * and component changes call noteSceneChange so that remembered lookups are redone. Since
 * callbacks may alter the tree, loops that run them work on copied lists.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/reflect.h"

#include <charconv>

namespace dusk {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    // A layer outside 0 to 31 is ignored and the old one stays.
    if (layer >= 0 && layer < 32) layer_ = layer;
}

bool GameObject::persistent() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    // Only the topmost object's flag counts, so a child moved under another root takes on that
    // root's persistence.
    return o->persistent_;
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

std::string GameObject::path() const {
    if (!parent_) return pathStep();
    return parent_->path() + "/" + pathStep();
}

std::string GameObject::pathStep() const {
    const auto& siblings = parent_ ? parent_->children_ : engine_->roots();
    int index = 0, same = 0;
    for (GameObject* s : siblings) {
        if (s->destroyed_ || s->name_ != name_) continue;
        ++same;
        if (s == this) index = same;
    }
    // With live children "Slot", "Slot" and "Lamp", the second gives index 2 and same 2, hence
    // "Slot#2", while "Lamp" stays plain. A destroyed object never counts itself, so index stays 0
    // and it gets its bare name.
    if (same < 2 || index == 0) return name_;
    return name_ + "#" + std::to_string(index);
}

GameObject* GameObject::stepAmong(const std::vector<GameObject*>& siblings, std::string_view step) {
    for (GameObject* s : siblings)
        if (!s->destroyed_ && s->name_ == step) return s;
    // Reached only when no name matches exactly, so a child really called "Slot#2" wins over the
    // second "Slot". The last '#' splits the step, and the rest must be a whole number from 1 up.
    size_t hash = step.rfind('#');
    if (hash == std::string_view::npos || hash + 1 == step.size()) return nullptr;
    int wanted = 0;
    auto [p, ec] = std::from_chars(step.data() + hash + 1, step.data() + step.size(), wanted);
    if (ec != std::errc() || p != step.data() + step.size() || wanted < 1) return nullptr;
    std::string_view name = step.substr(0, hash);
    for (GameObject* s : siblings)
        if (!s->destroyed_ && s->name_ == name && --wanted == 0) return s;
    return nullptr;
}

// An empty path returns this object, and a trailing slash is harmless: "Arms/" finds "Arms".
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = stepAmong(cur->children_, part);
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values must be read before the parent changes, because they are derived from it.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    engine_->noteSceneChange();
    if (parent_) std::erase(parent_->children_, this);
    else engine_->detachRoot(*this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else engine_->attachRoot(*this);
    transform_.invalidate();
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 becomes local 0.5; the lower bound prevents
        // division by zero.
        transform_.setLocalScale(scale / glm::max(ps, glm::vec3(1e-6f)));
    }
    // Comes last, so callbacks it triggers see the new parent and the final transform.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Names and tags are what lookups go by: a change is a change of the scene for them.
void GameObject::setName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    engine_->noteSceneChange();
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    engine_->noteSceneChange();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    engine_->noteSceneChange();
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk, as the children depend only on this value. Toggling an
    // object under an inactive parent therefore runs no callbacks.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Snapshot: callbacks may add components.
    auto comps = components_;
    if (now) {
        if (!constructing_)
            for (auto& c : comps) {
                if (c->destroyed_) continue;
                if (!c->awoken_) awakeComponent(*c);
                else enableComponent(*c);
            }
    } else {
        for (auto& c : comps) {
            disableComponent(*c);
            engine_->stopRoutines(*c);
        }
    }
    auto kids = children_;
    // Passes the member, not `now`, since a callback above may have switched this object again.
    for (GameObject* k : kids) k->refreshActive(activeInHierarchy_);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) throw TypeError("the component type " + type.name + " cannot be made");
    std::shared_ptr<Component> c = type.create();
    c->owner_ = this;
    // The component is owned and listed before it awakes, so its awake can already find it and its
    // siblings. On an inactive object, awake waits for refreshActive.
    components_.push_back(c);
    engine_->noteSceneChange();
    if (!constructing_ && activeInHierarchy()) awakeComponent(*c);
    return c.get();
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

void GameObject::awakeComponent(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the callback, so that an awake which toggles the object cannot awake the
    // component twice.
    c.awoken_ = true;
    engine_->registerAwake(c);
    engine_->guarded(c, "awake", [&] { c.awake(); });
    enableComponent(c);
}

void GameObject::enableComponent(Component& c) {
    // enableCalled_ pairs the callbacks: onEnable doesn't repeat without an onDisable between, and
    // disableComponent does nothing unless onEnable was called.
    if (c.enableCalled_ || !c.enabled_ || c.destroyed_ || !activeInHierarchy() || !c.awoken_) return;
    c.enableCalled_ = true;
    engine_->guarded(c, "onEnable", [&] { c.onEnable(); });
}

void GameObject::disableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    engine_->guarded(c, "onDisable", [&] { c.onDisable(); });
}

namespace {
void invokeOn(Component& c, std::string_view method, const Value& arg) {
    if (const MethodInfo* m = c.typeInfo().findMethod(method)) m->invoke(&c, arg);
}
}  // namespace

void GameObject::sendMessage(std::string_view method, const Value& arg) {
    if (!activeInHierarchy()) return;
    // Snapshot: a handler may add or destroy components, or destroy this object.
    auto comps = components_;
    // Keeps this object alive while its handlers run, which requires it to be held by a
    // shared_ptr.
    auto self = shared_from_this();
    for (auto& c : comps) {
        if (destroyed_) break;
        if (c->destroyed_) continue;
        invokeOn(*c, method, arg);
    }
}

void GameObject::sendMessageUpwards(std::string_view method, const Value& arg) {
    std::vector<std::weak_ptr<GameObject>> chain;
    // The chain is fixed before any handler runs, so reparenting midway doesn't change the
    // receivers; weak pointers skip objects freed meanwhile.
    for (GameObject* o = this; o; o = o->parent_) chain.push_back(o->weak_from_this());
    for (auto& w : chain)
        if (auto o = w.lock()) o->sendMessage(method, arg);
}

void GameObject::broadcastMessage(std::string_view method, const Value& arg) {
    if (!activeInHierarchy()) return;
    auto self = shared_from_this();
    sendMessage(method, arg);
    std::vector<std::weak_ptr<GameObject>> kids;
    // Collected after this object's own handlers, so children they add are included.
    for (GameObject* k : children_) kids.push_back(k->weak_from_this());
    for (auto& w : kids)
        if (auto k = w.lock()) k->broadcastMessage(method, arg);
}

}  // namespace dusk
