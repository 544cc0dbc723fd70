/*
 * Runs the game: it owns the objects, the systems and the timed sequences, and step drives them
 * through one frame in a fixed order. Components enter the callback lists when they awake, get
 * start before their first update, and leave when they are freed. Destroying only marks things and
 * stops their sequences; flushDestroys later runs onDestroy and releases them. Changes to the
 * scene raise a shared counter, which tells both the lookup caches and runStarts whether their
 * earlier answers still hold.
 */
#include "engine/core/engine.h"

#include "engine/core/reflect.h"

#include <algorithm>
#include <atomic>

namespace dusk {

namespace {
// One current engine per thread. A new engine takes the place and remembers the one before it,
// which its destructor puts back.
thread_local Engine* gCurrent = nullptr;

constexpr int kListUpdate = 0, kListLate = 1, kListFixed = 2, kListGui = 3;
// Game time accumulates in doubles of 0.02 steps; a wait of 1 s must end on the 50th step.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// One timed sequence. The owner pointer may be followed only while ownerToken is alive, and a
// child of 0 means none. Dead slots stay in routines_ until resumeRoutines sweeps them, so loops
// over the list keep their footing.
struct Engine::RoutineSlot {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::weak_ptr<Component> ownerToken;
    Routine::Handle handle;
    RoutineWait::Kind wait = RoutineWait::Kind::None;
    double deadline = 0.0;
    std::function<bool()> condition;
    RoutineId child = 0;
    std::int64_t lastFrame = -1;
    bool dead = false;
    bool running = false;
};

Engine::Engine(EngineOptions options) : random_(options.seed), previous_(gCurrent) { gCurrent = this; }

Engine::~Engine() {
    // Components may reach systems while they are destroyed: free objects first.
    for (auto& slot : routines_)
        if (slot->handle) slot->handle.destroy();
    routines_.clear();
    // A copy, because freeObject takes each root out of roots_.
    auto roots = roots_;
    for (GameObject* r : roots) freeObject(*r);
    objects_.clear();
    // Systems may look each other up while they go: nothing remembered of them holds now.
    serial_ = nextSerial();
    systems_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::current() { return gCurrent; }

// Values never repeat within the process, and the atomic lets engines on different threads ask at
// once.
std::uint64_t Engine::nextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// ---- objects ------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, std::move(name));
    GameObject& o = *obj;
    objects_.push_back(std::move(obj));
    ++sceneChanges_;
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&o);
    }
    // Inside a construction bracket the object is queued, and endConstruction awakes its
    // components.
    if (constructing()) {
        o.constructing_ = true;
        constructed_.push_back(&o);
    }
    return o;
}

void Engine::attachRoot(GameObject& o) { roots_.push_back(&o); }

void Engine::detachRoot(GameObject& o) { std::erase(roots_, &o); }

void Engine::beginConstruction() { ++constructionDepth_; }

// Only the outermost end does the work; an end without a begin is ignored. All flags are cleared
// before the first awake, so objects created by an awake callback outside a new bracket are not
// part of this batch.
void Engine::endConstruction() {
    if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
    std::vector<std::weak_ptr<GameObject>> batch;
    for (GameObject* o : constructed_) {
        o->constructing_ = false;
        // Weak pointers, since an awake callback may get a later object of the batch freed.
        batch.push_back(o->weak_from_this());
    }
    constructed_.clear();
    for (auto& w : batch) {
        auto o = w.lock();
        if (!o || o->destroyed_ || !o->activeInHierarchy()) continue;
        // A copy, so that awake may add components to the object while the loop runs.
        auto comps = o->components_;
        for (auto& c : comps) o->awakeComponent(*c);
    }
}

// Marks the top of the tree, since unloadScene looks only at roots: calling this on a child keeps
// its whole tree.
void Engine::dontDestroyOnLoad(GameObject& object) { object.root().persistent_ = true; }

// A delay is measured in game time, so it stretches with the time scale: 2 s asked for at time 10
// falls due in the first flush at time 12 or later. Without a delay the object counts as destroyed
// at once but stays in memory until the flush, so pointers held during the frame remain usable.
// Repeated calls do nothing.
void Engine::destroy(GameObject& object, double delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0.0) {
        delayedDestroys_.push_back({object.weak_from_this(), time_.time_ + delaySeconds});
        return;
    }
    markDestroyed(object);
    pendingObjectDestroys_.push_back(object.weak_from_this());
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    markDestroyed(component);
    pendingComponentDestroys_.push_back(component.weak_from_this());
}

// Marks the whole subtree, so a later destroy of a child returns early and the child is freed
// once, along with its parent.
void Engine::markDestroyed(GameObject& o) {
    ++sceneChanges_;
    o.destroyed_ = true;
    for (auto& c : o.components_) stopRoutines(*c);
    for (GameObject* k : o.children_) markDestroyed(*k);
}

void Engine::markDestroyed(Component& c) {
    ++sceneChanges_;
    c.destroyed_ = true;
    stopRoutines(c);
}

// Takes an object apart from the leaves up: children first, then its components, then the systems
// are told, and last it is unlinked from its parent or the roots. The shared pointer in objects_
// stays, so the memory lasts until flushDestroys drops it.
void Engine::freeObject(GameObject& o) {
    ++sceneChanges_;
    auto keep = o.shared_from_this();
    o.destroyed_ = true;
    // Copied because each child erases itself from children_ as it is freed.
    auto kids = o.children_;
    for (GameObject* k : kids) freeObject(*k);
    auto comps = o.components_;
    for (auto& c : comps) {
        stopRoutines(*c);
        // Disabling comes before onDestroy to keep the promised callback order; a component that
        // never awoke gets no onDestroy.
        o.disableComponent(*c);
        if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
        c->destroyed_ = true;
        unregister(*c);
    }
    eachSystem([&](EngineSystem& s) { s.objectDestroyed(o); });
    if (o.parent_) {
        std::erase(o.parent_->children_, &o);
        o.parent_ = nullptr;
    } else {
        detachRoot(o);
    }
}

// Objects whose delay has run out join the pending ones first, so they go in this same flush. One
// that was destroyed earlier by other means is simply dropped from the delayed list.
void Engine::flushDestroys() {
    for (auto& d : delayedDestroys_)
        if (time_.time_ + kTimeSlack >= d.at)
            if (auto o = d.object.lock()) {
                destroy(*o);
                d.object.reset();
            }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.object.expired(); });

    bool freedAny = false;
    // onDestroy may destroy more; keep going until nothing is pending.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // Each round works on a batch moved out of the member, so an onDestroy that destroys
        // something adds to a fresh list instead of the one being walked.
        auto comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& w : comps) {
            auto c = w.lock();
            if (!c) continue;
            GameObject& o = c->gameObject();
            o.disableComponent(*c);
            if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            unregister(*c);
            std::erase(o.components_, c);
        }
        auto objs = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (auto& w : objs)
            if (auto o = w.lock()) {
                freeObject(*o);
                freedAny = true;
            }
    }
    // Owners are released only after the loop, because the callbacks and batches above may still
    // refer to objects freed in an earlier round.
    if (freedAny) std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; });
}

// Systems hear of the unloading while the objects still exist. The flush follows at once instead
// of waiting for the frame's end, so the old scene is gone when this returns.
void Engine::unloadScene() {
    eachSystem([](EngineSystem& s) { s.sceneUnloading(); });
    auto roots = roots_;
    for (GameObject* r : roots)
        if (!r->persistent_) {
            markDestroyed(*r);
            pendingObjectDestroys_.push_back(r->weak_from_this());
        }
    flushDestroys();
}

// For "House/Hall/Lamp" the first part picks the root and findChild gets "Hall/Lamp". The "#N"
// form is tried only when no live root has the literal name, so a root really called "Door#2"
// wins.
GameObject* Engine::findByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Top-level objects sharing a name are all tried, so a path through any of them works.
    bool named = false;
    for (GameObject* r : roots_) {
        if (r->destroyed_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* o = r->findChild(path.substr(slash + 1))) return o;
        named = true;
    }
    if (named) return nullptr;
    GameObject* r = GameObject::stepAmong(roots_, first);  // "Name#N"
    if (!r || slash == std::string_view::npos) return r;
    return r->findChild(path.substr(slash + 1));
}

// Empties all lookup caches when the scene counter has moved since they were filled. A change to
// names, tags, activity or structure that doesn't raise the counter would leave stale pointers
// here.
Engine::Remembered& Engine::remembered() const {
    if (remembered_.at != sceneChanges_) {
        remembered_.byName.clear();
        remembered_.byTag.clear();
        remembered_.allByTag.clear();
        for (auto& m : remembered_.byType) m.clear();
        remembered_.at = sceneChanges_;
    }
    return remembered_;
}

// The flag is false when the entry was made just now and its list is still empty, true when an
// earlier lookup made it. The reference holds only until the caches are next cleared.
std::pair<std::vector<void*>&, bool> Engine::rememberedOfType(std::type_index type, bool includeInactive) const {
    auto& memo = remembered().byType[includeInactive ? 1 : 0];
    auto [it, added] = memo.try_emplace(type);
    return {it->second, !added};
}

// A plain name finds the first active match in order of creation; a slash switches to a path
// search. Misses are remembered as null too, so asking every frame for something absent stays
// cheap.
GameObject* Engine::find(std::string_view nameOrPath) const {
    auto& memo = remembered().byName;
    if (auto it = memo.find(nameOrPath); it != memo.end()) return it->second;
    GameObject* found = nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = findByPath(nameOrPath);
        found = o && o->activeInHierarchy() ? o : nullptr;
    } else {
        for (auto& o : objects_)
            if (o->name_ == nameOrPath && o->activeInHierarchy()) {
                found = o.get();
                break;
            }
    }
    memo.emplace(std::string(nameOrPath), found);
    return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    auto& memo = remembered().byTag;
    if (auto it = memo.find(tag); it != memo.end()) return it->second;
    GameObject* found = nullptr;
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) {
            found = o.get();
            break;
        }
    memo.emplace(std::string(tag), found);
    return found;
}

// Returns a copy, so the caller may keep or change the list while the cache is cleared.
std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    auto& memo = remembered().allByTag;
    if (auto it = memo.find(tag); it != memo.end()) return it->second;
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    memo.emplace(std::string(tag), out);
    return out;
}

// ---- callback lists ---------------------------------------------------------------------

void Engine::registerAwake(Component& c) {
    // The type's mask says which callbacks matter, so a component without an update is not visited
    // for it. Each list position is noted in the component, which lets unregister find it without
    // a search.
    unsigned mask = c.typeInfo().callbacks;
    auto add = [&](std::vector<Component*>& list, int slot, unsigned bit) {
        if (!(mask & bit)) return;
        c.listIndex_[slot] = static_cast<int>(list.size());
        list.push_back(&c);
    };
    add(updateList_, kListUpdate, CallbackMask::Update);
    add(lateList_, kListLate, CallbackMask::LateUpdate);
    add(fixedList_, kListFixed, CallbackMask::FixedUpdate);
    add(guiList_, kListGui, CallbackMask::GUI);
    // Queued whatever the mask says, because started_ gates the callbacks in runList.
    pendingStart_.push_back(c.weak_from_this());
}

// Blanks the entry instead of erasing it: a runList pass may be under way, and erasing would shift
// the components behind it. The check against &c keeps a stale index from blanking another
// component.
void Engine::unregister(Component& c) {
    std::vector<Component*>* lists[4] = {&updateList_, &lateList_, &fixedList_, &guiList_};
    for (int i = 0; i < 4; ++i) {
        int at = c.listIndex_[i];
        if (at >= 0 && at < static_cast<int>(lists[i]->size()) && (*lists[i])[at] == &c) {
            (*lists[i])[at] = nullptr;
            listsDirty_ = true;
        }
        c.listIndex_[i] = -1;
    }
}

// Closes the gaps and renumbers what moved: in [A, null, C], C goes from index 2 to 1. This must
// not happen during a runList pass, so step calls it after the last one.
void Engine::compactLists() {
    if (!listsDirty_) return;
    std::vector<Component*>* lists[4] = {&updateList_, &lateList_, &fixedList_, &guiList_};
    for (int i = 0; i < 4; ++i) {
        auto& l = *lists[i];
        std::erase(l, nullptr);
        for (size_t k = 0; k < l.size(); ++k) l[k]->listIndex_[i] = static_cast<int>(k);
    }
    listsDirty_ = false;
}

// Runs f and returns false if it threw. Only the latest fault per callback is kept, so "a" on
// every frame logs once, while "a", "b", "a" logs three times. An exception not derived from
// std::exception leaves the text empty and is logged without a reason.
bool Engine::guarded(const Component& c, const char* callback, const std::function<void()>& f) {
    std::string fault;
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        fault = e.what();
    } catch (...) {
    }
    auto& logged = const_cast<Component&>(c).faultsLogged_;
    if (!logged) logged = std::make_unique<std::vector<std::pair<std::string, std::string>>>();
    auto it = std::find_if(logged->begin(), logged->end(), [&](auto& e) { return e.first == callback; });
    if (it != logged->end() && it->second == fault) return false;
    if (it == logged->end()) logged->emplace_back(callback, fault);
    else it->second = fault;
    Log::instance().error(std::string("Exception in ") + std::string(c.typeName()) + "." + callback + " on '" +
                          c.gameObject().path() + "'" + (fault.empty() ? std::string() : ": " + fault));
    return false;
}

// Gives start to the waiting components that are active and enabled, and keeps the others queued.
// The early return needs both the same queue length and the same scene counter, as newly awoken
// components lengthen the queue.
void Engine::runStarts() {
    if (pendingStart_.empty()) return;
    // Whether a waiting component may start depends on its object's activity, its enabled
    // flag and its being alive, and each of those changes counts as a change of the scene.
    if (pendingStart_.size() == startsWaiting_ && sceneChanges_ == startsCheckedAt_) return;
    const std::uint64_t before = sceneChanges_;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    std::vector<std::weak_ptr<Component>> keep;
    for (auto& w : pending) {
        auto c = w.lock();
        if (!c || c->destroyed_) continue;
        if (!c->isActiveAndEnabled()) {
            keep.push_back(w);
            continue;
        }
        // Set before the call, so a start that throws is not run again and the component still
        // gets its updates.
        c->started_ = true;
        guarded(*c, "start", [&] { c->start(); });
    }
    // Components awoken during these starts were queued meanwhile; keep both.
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_ = std::move(keep);
    // What the starts changed may let others start: then the next call looks again.
    const bool settled = sceneChanges_ == before;
    startsWaiting_ = settled ? pendingStart_.size() : 0;
    // The counter won't reach this all-ones value, so the next call can't take the early return
    // after a start has changed the scene.
    startsCheckedAt_ = settled ? before : ~std::uint64_t(0);
}

// Calls one callback on the components that have started and are active and enabled, skipping
// blanked entries. The length is read once, so components added during the pass wait for the next
// one; indexing, unlike iterators, survives the list growing.
void Engine::runList(std::vector<Component*>& list, unsigned, const char* name, void (Component::*cb)()) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        try {
            (c->*cb)();
        } catch (...) {
            // Rethrows the exception being handled so that guarded can log it. The function object
            // is thus built only on failure, not for each component in each frame.
            guarded(*c, name, [] { throw; });
        }
    }
}

// ---- the frame ----------------------------------------------------------------------------

void Engine::step(double realDt) {
    Engine* outer = gCurrent;
    gCurrent = this;
    if (realDt < 0.0) realDt = 0.0;

    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = static_cast<float>(realDt);
    time_.unscaledTime_ += realDt;
    // Only game time is capped and scaled. With a cap of 0.1 and a scale of 0.5, a 1 s hitch adds
    // 1 to unscaledTime_ but 0.05 to time_.
    double dt = std::min(realDt, static_cast<double>(time_.maximumDeltaTime_)) * time_.timeScale_;
    time_.deltaTime_ = static_cast<float>(dt);
    time_.time_ += dt;

    input_.beginFrame(time_.frameCount_);
    eachSystem([](EngineSystem& s) { s.beginFrame(); });

    runStarts();
    const double fdt = time_.fixedDeltaTime_;
    // Fixed time catches up with game time in whole steps, and the remainder carries over. From
    // zero with a step of 0.02, a frame of 0.05 runs steps ending at 0.02 and 0.04 and leaves 0.01
    // for later; a short frame may run none.
    while (time_.fixedTime_ + fdt <= time_.time_ + kTimeSlack) {
        time_.fixedTime_ += fdt;
        time_.inFixedStep_ = true;
        runList(fixedList_, CallbackMask::FixedUpdate, "fixedUpdate", &Component::fixedUpdate);
        eachSystem([&](EngineSystem& s) { s.fixedStep(static_cast<float>(fdt)); });
        time_.inFixedStep_ = false;
    }
    // Asked again so that components awoken or enabled in the fixed steps start before this
    // frame's update.
    runStarts();
    runList(updateList_, CallbackMask::Update, "update", &Component::update);
    resumeRoutines();
    eachSystem([](EngineSystem& s) { s.afterUpdate(); });
    runList(lateList_, CallbackMask::LateUpdate, "lateUpdate", &Component::lateUpdate);
    eachSystem([](EngineSystem& s) { s.afterLateUpdate(); });
    runList(guiList_, CallbackMask::GUI, "onGUI", &Component::onGUI);
    eachSystem([](EngineSystem& s) { s.gui(); });
    eachSystem([](EngineSystem& s) { s.render(); });
    // Freeing waits until callbacks and drawing are over, so objects destroyed during the frame
    // stay valid through it.
    flushDestroys();
    compactLists();
    eachSystem([](EngineSystem& s) { s.endFrame(); });

    // Puts back the engine that was current before, so one engine may step inside another's frame.
    gCurrent = outer ? outer : this;
}

void Engine::run(int frames, double dt) {
    // A quit request is seen between frames: the frame that makes it still finishes.
    for (int i = 0; i < frames && !quitRequested_; ++i) step(dt);
}

void Engine::addSystem(std::type_index type, std::unique_ptr<EngineSystem> s) {
    systems_.push_back({type, std::move(s)});
    // The stable sort keeps systems of equal order in the sequence they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.system->order() < b.system->order(); });
}

// ---- timed sequences ---------------------------------------------------------------------

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    if (owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
        Log::instance().error("Coroutine couldn't be started because the game object '" + owner.gameObject().name() +
                              "' is inactive!");
        return 0;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextRoutineId_++;
    slot->owner = &owner;
    slot->ownerToken = owner.weak_from_this();
    slot->handle = routine.release();
    RoutineSlot& s = *slot;
    RoutineId id = s.id;
    routines_.push_back(std::move(slot));
    resumeSlot(s);
    return id;
}

// Runs the coroutine to its next wait and stores what it waits for; returns false once it has
// ended or failed. The slot reference stays good even if the body starts more sequences, because
// routines_ holds pointers and only those move when it grows.
bool Engine::resumeSlot(RoutineSlot& s) {
    // Stamped so that a sequence started or resumed in this frame isn't resumed again by
    // resumeRoutines before the next.
    s.lastFrame = time_.frameCount_;
    s.running = true;
    s.handle.resume();
    s.running = false;
    auto& promise = s.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::instance().error(std::string("Exception in a timed sequence of ") + std::string(s.owner->typeName()) +
                                  " on '" + s.owner->gameObject().path() + "': " + e.what());
        } catch (...) {
            Log::instance().error(std::string("Exception in a timed sequence of ") + std::string(s.owner->typeName()));
        }
        s.dead = true;
    }
    // dead may already be set if the body stopped itself; its frame can be destroyed only now that
    // it is suspended.
    if (s.dead || s.handle.done()) {
        s.dead = true;
        s.handle.destroy();
        s.handle = nullptr;
        return false;
    }
    RoutineWait wait = std::move(promise.wait);
    promise.wait = {};
    s.wait = wait.kind;
    s.condition = std::move(wait.condition);
    s.child = 0;
    switch (wait.kind) {
        case RoutineWait::Kind::GameSeconds: s.deadline = time_.time() + wait.seconds; break;
        case RoutineWait::Kind::UnscaledSeconds: s.deadline = time_.unscaledTime_ + wait.seconds; break;
        // The child runs at once up to its own first wait, under the same owner. If it couldn't
        // start, the id is 0, which matches no living slot, and the parent goes on next frame.
        case RoutineWait::Kind::Child: {
            Routine child(Routine::Handle::from_address(wait.child.address()));
            s.child = startRoutine(*s.owner, std::move(child));
            break;
        }
        default: break;
    }
    return true;
}

// Resumes each sequence whose wait is over, once per frame. Ones started during the pass lie
// beyond n and are left for the next frame.
void Engine::resumeRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& s = *routines_[i];
        if (s.dead) continue;
        // An inactive object ends its sequences for good instead of pausing them. The token is
        // tested first because the owner pointer dangles once it has expired.
        if (s.ownerToken.expired() || s.owner->destroyed_ || !s.owner->gameObject().activeInHierarchy()) {
            stopRoutine(s.id);
            continue;
        }
        if (s.lastFrame == time_.frameCount_) continue;
        bool ready = false;
        switch (s.wait) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame: ready = true; break;
            case RoutineWait::Kind::GameSeconds: ready = time_.time_ + kTimeSlack >= s.deadline; break;
            case RoutineWait::Kind::UnscaledSeconds: ready = time_.unscaledTime_ + kTimeSlack >= s.deadline; break;
            case RoutineWait::Kind::Until:
                // A condition that throws ends its sequence; an empty one counts as met.
                if (!guarded(*s.owner, "a timed sequence's wait condition", [&] { ready = !s.condition || s.condition(); })) {
                    stopRoutine(s.id);
                    continue;
                }
                break;
            case RoutineWait::Kind::Child: {
                // A finished child is either dead or already swept, so finding no living slot
                // means go on. Children sit after their parent in the list, so one that ends in
                // this pass releases the parent in the next frame.
                ready = true;
                for (auto& other : routines_)
                    if (other->id == s.child && !other->dead) ready = false;
                break;
            }
        }
        if (ready) resumeSlot(s);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& s) { return s->dead && !s->running; });
}

// Stops the sequence and, through the recursion, the child it waits for. A running one is only
// marked, since destroying a coroutine that isn't suspended is undefined behaviour; resumeSlot
// cleans it up when control comes back. A parent waiting for the stopped one carries on.
void Engine::stopRoutine(RoutineId id) {
    for (auto& s : routines_) {
        if (s->id != id || s->dead) continue;
        s->dead = true;
        if (!s->running && s->handle) {
            s->handle.destroy();
            s->handle = nullptr;
        }
        if (s->child) stopRoutine(s->child);
    }
}

void Engine::stopRoutines(const Component& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner && !s->dead) stopRoutine(s->id);
}

// Skips dead slots that still await the sweep.
size_t Engine::runningRoutines() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->dead; }));
}

}  // namespace dusk
