/*
 * Pins down when the engine calls a component's callbacks: awake, enable, start, the per-frame
 * updates, disable and destroy. Counter writes each call into a journal that the fixture owns, and
 * the tests step the engine by chosen times, then compare the journal or the counters with the
 * expected order. The journal is reached through a global pointer, so it must be set while calls
 * are to be recorded. The remaining tests cover delayed destruction, logging of exceptions,
 * batched construction and object lookup.
 */
#include "engine/core/engine.h"
#include "engine/core/reflect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace dusk;

namespace {

// Records every callback it gets, in order, into a shared journal.
std::vector<std::string>* gJournal = nullptr;

class Counter : public Component {
    DUSK_COMPONENT(Counter)
public:
    std::string label = "c";
    bool throwInUpdate = false;
    // The text of the exception; changing it between frames makes the fault count as a new one for
    // the log.
    std::string fault = "boom";
    int updates = 0, lates = 0, fixeds = 0;

    void note(const std::string& what) {
        // A null journal drops the note, which lets a test silence the calls made while it sets
        // up.
        if (gJournal) gJournal->push_back(label + "." + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        // Counted before the throw, so a failing update still counts as a call; the tests of
        // throwing updates rely on this.
        ++updates;
        note("update");
        if (throwInUpdate) throw std::runtime_error(fault);
    }
    void lateUpdate() override {
        ++lates;
        note("lateUpdate");
    }
    void fixedUpdate() override {
        ++fixeds;
        note("fixedUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};

void Counter::reflect(Reflector<Counter>& r) { r.field("label", &Counter::label); }

// Overrides no callback at all, so its type's callback mask must be empty.
class Quiet : public Component {
    DUSK_COMPONENT(Quiet)
};
void Quiet::reflect(Reflector<Quiet>&) {}

// Switches another component on from its start.
class Waker : public Component {
    DUSK_COMPONENT(Waker)
public:
    Component* target = nullptr;
    void start() override {
        if (target) target->setEnabled(true);
    }
};
void Waker::reflect(Reflector<Waker>&) {}

// The journal is declared before the engine, so it outlives it. TearDown runs before either is
// destroyed and clears the pointer, so callbacks made while the engine is torn down are not
// recorded.
struct LifecycleTest : ::testing::Test {
    std::vector<std::string> journal;
    LogCapture log;
    Engine engine;
    void SetUp() override { gJournal = &journal; }
    void TearDown() override { gJournal = nullptr; }
    Counter& add(GameObject& o, std::string label) {
        auto* c = o.addComponent<Counter>();
        // Set only after addComponent returns: on an active object awake and onEnable have already
        // run and were noted under the default "c". On an inactive object, or inside a
        // construction batch, they come later and carry the new label.
        c->label = std::move(label);
        return *c;
    }
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdateLateAfterUpdate) {
    auto& o = engine.createObject("A");
    gJournal = nullptr;  // the label is set after awake
    auto& c = add(o, "a");
    gJournal = &journal;
    engine.step(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.update", "a.lateUpdate"}));
    EXPECT_EQ(c.fixeds, 0);  // 0.01 s is less than one fixed step
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedGameTime) {
    auto& c = add(engine.createObject("A"), "a");
    // With a fixed step of 0.02 s, 0.05 s holds two steps and carries 0.01 s over; the next 0.01 s
    // completes the third.
    engine.step(0.05);  // 2 steps, 0.01 left over
    EXPECT_EQ(c.fixeds, 2);
    engine.step(0.01);  // 0.06 → a third step
    EXPECT_EQ(c.fixeds, 3);
    // At scale 0 the 0.1 s frame adds no game time, so the count stays at 3. At scale 2 the 0.02 s
    // frame adds 0.04 s, two more steps, giving 5.
    engine.time().setTimeScale(0.0f);
    engine.step(0.1);
    EXPECT_EQ(c.fixeds, 3);
    engine.time().setTimeScale(2.0f);
    engine.step(0.02);  // 0.04 s of game time
    EXPECT_EQ(c.fixeds, 5);
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsGetNoFrameCallbacks) {
    auto& parent = engine.createObject("P");
    auto& child = engine.createObject("C", &parent);
    auto& a = add(child, "a");
    auto& b = add(engine.createObject("B"), "b");
    b.setEnabled(false);
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // Three frames of 0.02 s would be enough for three fixed steps too, so the zero totals cover
    // all three kinds of frame callback.
    engine.run(3, 0.02);
    EXPECT_EQ(a.updates + a.lates + a.fixeds, 0);
    EXPECT_EQ(b.updates + b.lates + b.fixeds, 0);
    parent.setActive(true);
    b.setEnabled(true);
    engine.step(0.02);
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);
}

// Components left waiting (switched off, or on an inactive object) are not looked at again
// until something changes; a start that switches one on is such a change.
TEST_F(LifecycleTest, AStartThatSwitchesOnAWaitingComponentLetsItStartTheSameFrame) {
    auto& b = add(engine.createObject("B"), "b");
    b.setEnabled(false);
    engine.run(3, 0.02);
    auto& w = engine.createObject("W");
    // The target can be set after addComponent because Waker reads it only in start, which waits
    // for the next step.
    w.addComponent<Waker>()->target = &b;
    // Drops what b noted while it was added and switched off. Its awake has already run, so the
    // expected list begins with onEnable. Waker itself writes nothing to the journal.
    journal.clear();
    engine.step(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.onEnable", "b.start", "b.update", "b.lateUpdate"}));
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActive) {
    auto& o = engine.createObject("O");
    o.setActive(false);
    add(o, "o");
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"o.awake", "o.onEnable"}));
    o.setActive(false);
    o.setActive(true);
    // Awake happens once in a component's life, while onEnable and onDisable repeat with each
    // switch of the object.
    EXPECT_EQ(journal, (std::vector<std::string>{"o.awake", "o.onEnable", "o.onDisable", "o.onEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesGoNull) {
    auto& o = engine.createObject("Doomed");
    auto& c = add(o, "d");
    Ref<GameObject> ro(&o);
    Ref<Counter> rc(&c);
    // Lets the component start and run one normal frame first, so that the journal after the clear
    // shows only what destruction causes.
    engine.step(0.02);
    journal.clear();
    engine.destroy(o);
    EXPECT_TRUE(ro);  // still there until the frame ends
    // The object counts as inactive at once, although its memory and the handles stay valid until
    // the frame ends. That is why the next step gives it no update.
    EXPECT_FALSE(o.activeInHierarchy());
    engine.step(0.02);  // gets no callbacks in the frame, then is freed
    EXPECT_EQ(journal, (std::vector<std::string>{"d.onDisable", "d.onDestroy"}));
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_EQ(engine.find("Doomed"), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsGameSeconds) {
    auto& o = engine.createObject("Later");
    Ref<GameObject> r(&o);
    engine.destroy(o, 0.1);
    // Four frames make 0.08 s, still short of the 0.1 s delay; the fifth reaches it and the object
    // is gone when that step returns.
    engine.run(4, 0.02);
    EXPECT_TRUE(r);
    engine.step(0.02);
    EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, AThrowingUpdateIsLoggedAndOnlyThatCallbackStops) {
    auto& o = engine.createObject("Player");
    auto& bad = add(o, "bad");
    // Added after the failing component on the same object, so its update shows that the exception
    // did not cut the rest of the frame short.
    auto& good = add(o, "good");
    bad.throwInUpdate = true;
    engine.step(0.02);
    EXPECT_EQ(good.updates, 1);
    EXPECT_EQ(bad.lates, 1);  // its late update still runs
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.texts(LogLevel::Error)[0], "Exception in Counter.update on 'Player': boom");
    engine.step(0.02);
    EXPECT_EQ(bad.updates, 2);  // called again next frame
}

// A fault that repeats every frame (a bad config value, a missing binding) is told once,
// and again only when it changes.
TEST_F(LifecycleTest, AFaultRepeatedEveryFrameIsLoggedOnceAndAgainWhenItChanges) {
    auto& o = engine.createObject("Player");
    auto& bad = add(o, "bad");
    bad.throwInUpdate = true;
    // Ten throws give one log entry, yet update is still called each frame: only the repeated
    // message is held back, not the callback.
    engine.run(10, 0.02);
    EXPECT_EQ(bad.updates, 10);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    bad.fault = "bust";
    engine.run(3, 0.02);
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 2u);
    EXPECT_EQ(log.texts(LogLevel::Error)[1], "Exception in Counter.update on 'Player': bust");
    auto& other = add(o, "other");
    other.throwInUpdate = true;
    // Same object, same class and same text as the fault already logged for bad, so the message is
    // identical. It is still logged, taking the count from 2 to 3, while bad's own repeat stays
    // quiet.
    other.fault = "bust";
    engine.step(0.02);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 3u) << "each component's fault is its own";
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateAreNotVisited) {
    EXPECT_EQ(typeOf<Quiet>().callbacks, 0u);
    EXPECT_NE(typeOf<Counter>().callbacks & CallbackMask::Update, 0u);
}

TEST_F(LifecycleTest, ConstructionBatchAwakesAfterEveryObjectExists) {
    engine.beginConstruction();
    auto& a = engine.createObject("A");
    add(a, "a");
    // A is active, so without the batch its awake would have run inside add, before B existed.
    EXPECT_TRUE(journal.empty());
    auto& b = engine.createObject("B");
    add(b, "b");
    engine.endConstruction();
    // The held-back calls run component by component in order of creation: a gets both awake and
    // onEnable before b gets its awake.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
}

TEST_F(LifecycleTest, FindByNamePathAndTag) {
    auto& house = engine.createObject("House");
    auto& door = engine.createObject("Door1", &house);
    door.setTag("Door");
    auto& hidden = engine.createObject("Hidden", &house);
    hidden.setActive(false);
    EXPECT_EQ(engine.find("Door1"), &door);
    EXPECT_EQ(engine.find("House/Door1"), &door);
    EXPECT_EQ(engine.find("Hidden"), nullptr);  // inactive objects are not found by name
    // Looking up by full path does reach an inactive object, unlike find.
    EXPECT_EQ(engine.findByPath("House/Hidden"), &hidden);
    EXPECT_EQ(engine.findWithTag("Door"), &door);
    EXPECT_EQ(door.path(), "House/Door1");
    add(door, "x");
    EXPECT_EQ(engine.findObjectsOfType<Counter>().size(), 1u);
    // Lookup by the type's registered name and by its C++ type must give the same instance.
    EXPECT_EQ(door.getComponent("Counter"), door.getComponent<Counter>());
}

}  // namespace
