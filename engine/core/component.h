#pragma once
// Component: a behaviour on an object. The engine calls the callbacks below; a component
// overrides only the ones it needs, and only those are visited each frame.
//
// What a component may rely on in each callback:
//  - constructor: nothing of the engine; keep it to field defaults (the reflection reads
//    defaults from a default-constructed instance).
//  - awake: the object, its transform and its sibling components exist and their fields are
//    set (all objects of a level exist when the level's components awake). Called once, the
//    first time the object is active in the hierarchy, even if the component is disabled.
//  - onEnable / onDisable: each time the component becomes (or stops being) enabled on an
//    object active in the hierarchy; onDisable also runs before onDestroy.
//  - start: once, before the component's first update (or fixed update), when it is enabled;
//    every awake of the level has run.
//  - update / lateUpdate / fixedUpdate / onGUI: once per frame / after all updates / once
//    per fixed step / in the GUI pass; only while enabled and active.
//  - onDestroy: at the end of the frame in which the object or component was destroyed.
// A callback that throws is logged with the component's and the object's names; only that
// callback stops, and the component is called again next time.
#include "engine/core/routine.h"
#include "engine/core/value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

class Engine;
class GameObject;
class Transform;
class TypeInfo;
class Collider;
struct Collision;
struct ControllerColliderHit;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual const TypeInfo& typeInfo() const = 0;
    std::string_view typeName() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onControllerColliderHit(const ControllerColliderHit&) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const;

    // Starts a timed sequence owned by this component: it runs now up to its first wait.
    RoutineId startCoroutine(Routine routine);
    void stopCoroutine(RoutineId id);
    void stopAllCoroutines();

    // Messages to this component's object (see GameObject).
    void sendMessage(std::string_view method, const Value& arg = {});

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable ran without a matching onDisable yet
    bool destroyed_ = false;
    // Position in the engine's per-callback lists (-1: not listed).
    int listIndex_[4] = {-1, -1, -1, -1};
    // The last fault logged for each callback that failed: a callback failing the same way
    // every frame (a bad config value, a missing binding) is told once, again only when the
    // fault changes.
    std::unique_ptr<std::vector<std::pair<std::string, std::string>>> faultsLogged_;
};

}  // namespace dusk
