#pragma once
// The engine: owns the objects, time, input, the random generator and the systems
// (physics, audio, scenes, ...), and runs the frame. Each frame, in order:
//   poll input → start pending components → fixed steps (fixed update, then each system's
//   fixed step: physics and its callbacks) → start pending components → update → resume
//   timed sequences → systems after update (animation) → late update → systems after late
//   update → GUI pass → render → deferred destroys → systems' end of frame (scene switch).
// The headless runner and the window run this same loop.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dusk {

class Engine;

// A part of the engine with work in the frame. Made on first use by Engine::system<T>(),
// with a constructor taking Engine&.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
    virtual void beginFrame() {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void afterUpdate() {}
    virtual void afterLateUpdate() {}
    virtual void gui() {}
    virtual void render() {}
    virtual void endFrame() {}
    // Just before the objects of the scene are destroyed by a scene change.
    virtual void sceneUnloading() {}
    // An object is about to be freed (end of frame or scene unload).
    virtual void objectDestroyed(GameObject&) {}
};

struct EngineOptions {
    std::uint64_t seed = 0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine whose frame is running (or the last one made).
    static Engine* current();

    // ---- objects
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A deep copy of `original` and its subtree with every reflected field; references that
    // point inside the copied tree point into the copy. The copy's root is named
    // "<name>(Clone)" and placed under `parent` with the original's local transform.
    GameObject& instantiate(GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // Takes effect at the end of the frame (or after `delaySeconds` of game time); the
    // object gets no callbacks from now on.
    void destroy(GameObject& object, double delaySeconds = 0.0);
    void destroy(Component& component);
    void dontDestroyOnLoad(GameObject& object);
    // Destroys every object not kept across scene loads, now.
    void unloadScene();

    // Objects made between begin and end awake together at the end (levels, copies), so
    // each awake sees the whole batch with its fields set.
    void beginConstruction();
    void endConstruction();

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Goes up whenever objects or components come, go, (de)activate, are enabled or disabled,
    // change parent, name or tag: what caches a view of the scene (the UI's pointer target,
    // the lookups below) re-reads only after it moved.
    std::uint64_t sceneChanges() const { return sceneChanges_; }
    void noteSceneChange() { ++sceneChanges_; }
    size_t objectCount() const { return objects_.size(); }
    template <class F>
    void forEachObject(F&& f) const {
        for (auto& o : objects_)
            if (!o->destroyed()) f(*o);
    }
    // By name, or by path from a root ("House/Door1"); active objects only.
    GameObject* find(std::string_view nameOrPath) const;
    // By path from a root, active or not.
    GameObject* findByPath(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        auto [found, known] = rememberedOfType(typeid(T), includeInactive);
        if (!known)
            for (auto& o : objects_)
                if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                    for (T* t : o->getComponents<T>()) found.push_back(t);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* t : found) out.push_back(static_cast<T*>(t));
        return out;
    }

    // ---- the frame
    void step(double realDeltaSeconds);
    void run(int frames, double deltaSeconds);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }

    template <class S>
    S& system() {
        if (S* s = findSystem<S>()) return *s;
        auto owned = std::make_unique<S>(*this);
        S* raw = owned.get();
        addSystem(typeid(S), std::move(owned));
        return *raw;
    }
    template <class S>
    S* findSystem() const {
        // Components ask for their systems every frame, and comparing type names costs more
        // than the work they then ask for: each type remembers where it was found last, and
        // in which engine (serials are never reused, so a later engine at the same address
        // does not inherit it).
        struct Found {
            std::uint64_t engine = 0;
            S* system = nullptr;
        };
        thread_local Found found;
        if (found.engine == serial_) return found.system;
        for (auto& e : systems_)
            if (e.type == typeid(S)) {
                found = {serial_, static_cast<S*>(e.system.get())};
                return found.system;
            }
        return nullptr;
    }

    // ---- timed sequences (Component::startCoroutine is the usual way in)
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    size_t runningRoutines() const;

    // Runs `f` the way a component callback is run: an exception is logged with the
    // component's and object's names and goes no further. Returns false when it threw.
    bool guarded(const Component& c, const char* callback, const std::function<void()>& f);

private:
    friend class GameObject;
    friend class Component;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    struct RoutineSlot;
    struct DelayedDestroy {
        std::weak_ptr<GameObject> object;
        double at;
    };

    void addSystem(std::type_index type, std::unique_ptr<EngineSystem> s);
    template <class F>
    void eachSystem(F&& f) {
        for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].system);
    }

    // Called by GameObject.
    void registerAwake(Component& c);
    void unregister(Component& c);
    void markDestroyed(GameObject& o);
    void markDestroyed(Component& c);
    void attachRoot(GameObject& o);
    void detachRoot(GameObject& o);
    bool constructing() const { return constructionDepth_ > 0; }

    void runStarts();
    void runList(std::vector<Component*>& list, unsigned mask, const char* name, void (Component::*cb)());
    void resumeRoutines();
    bool resumeSlot(RoutineSlot& slot);
    void flushDestroys();
    void freeObject(GameObject& o);
    void compactLists();

    Time time_;
    Input input_;
    Random random_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<SystemEntry> systems_;

    std::vector<Component*> updateList_, lateList_, fixedList_, guiList_;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    bool listsDirty_ = false;

    std::vector<std::weak_ptr<GameObject>> pendingObjectDestroys_;
    std::vector<std::weak_ptr<Component>> pendingComponentDestroys_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<GameObject*> constructed_;
    int constructionDepth_ = 0;

    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    RoutineId nextRoutineId_ = 1;
    bool quitRequested_ = false;
    std::uint64_t sceneChanges_ = 0;
    // Components waiting to start whose objects are inactive are looked at again only once
    // the scene changed: the number waiting and the scene's change count when last looked.
    size_t startsWaiting_ = 0;
    std::uint64_t startsCheckedAt_ = ~std::uint64_t(0);
    std::uint64_t serial_ = nextSerial();  // this engine among all made in the process
    static std::uint64_t nextSerial();
    Engine* previous_ = nullptr;

    // Lookups by name, tag and type, remembered until the scene next changes: components that
    // look their partners up every frame walk every object only after something came, went or
    // changed, and get exactly what the walk would give.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct Remembered {
        std::uint64_t at = ~std::uint64_t(0);
        std::unordered_map<std::string, GameObject*, TextHash, std::equal_to<>> byName, byTag;
        std::unordered_map<std::string, std::vector<GameObject*>, TextHash, std::equal_to<>> allByTag;
        std::unordered_map<std::type_index, std::vector<void*>> byType[2];  // [includeInactive]
    };
    mutable Remembered remembered_;
    Remembered& remembered() const;
    // The list for T, and whether it is already filled.
    std::pair<std::vector<void*>&, bool> rememberedOfType(std::type_index type, bool includeInactive) const;
};

}  // namespace dusk
