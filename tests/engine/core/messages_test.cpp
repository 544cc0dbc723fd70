/*
 * Exercises calls made by name on game objects: messages, level events, direct named calls, and
 * the type names and paths that find their targets. Receiver components register their methods in
 * reflect, and each handler appends its tag and method name to the shared gCalls list, so a test
 * compares one list to check who was called, in what order and with what argument. MessageTest
 * builds a three-level chain of objects and empties that list before each test. The later tests
 * pass several arguments as one list, register two types under one name, and look up siblings that
 * share a name.
 */
#include "engine/core/engine.h"
#include "engine/core/level_event.h"
#include "engine/core/reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dusk;

namespace {

// Shared by all Receivers in the process, so a test that makes several dispatches clears it
// between them; otherwise the earlier entries would be part of the next comparison.
std::vector<std::string> gCalls;

// Records calls under its tagName, which tells apart several Receivers on one object or along a
// chain of parents.
class Receiver : public Component {
    DUSK_COMPONENT(Receiver)
public:
    std::string tagName = "r";
    void UseObject() { gCalls.push_back(tagName + ":UseObject"); }
    // The cast drops the fraction, so 25.0 is recorded as "25" and not as the "25.000000" that
    // std::to_string gives for a float.
    void ApplyDamage(float d) { gCalls.push_back(tagName + ":ApplyDamage " + std::to_string(static_cast<int>(d))); }
    // Records just the first element; at() throws std::out_of_range on an empty list.
    void SetSavedValues(const std::vector<std::string>& v) { gCalls.push_back(tagName + ":Saved " + v.at(0)); }
    void SelfDestruct() {
        gCalls.push_back(tagName + ":SelfDestruct");
        engine().destroy(gameObject());
    }
    // The new component is tagged "late", so a dispatch that reached it would show up as
    // "late:AddSibling" in gCalls.
    void AddSibling() {
        gCalls.push_back(tagName + ":AddSibling");
        gameObject().addComponent<Receiver>()->tagName = "late";
    }
};
// The strings are the names that messages and events look up; renaming a C++ method leaves them as
// they are, while changing a string here breaks the calls below that use it.
void Receiver::reflect(Reflector<Receiver>& r) {
    r.field("tagName", &Receiver::tagName);
    r.method("UseObject", &Receiver::UseObject);
    r.method("ApplyDamage", &Receiver::ApplyDamage);
    r.method("SetSavedValues", &Receiver::SetSavedValues);
    r.method("SelfDestruct", &Receiver::SelfDestruct);
    r.method("AddSibling", &Receiver::AddSibling);
}

// Registers no methods, so a dispatch has to pass over it to reach the Receiver added after it.
class Deaf : public Component {
    DUSK_COMPONENT(Deaf)
};
void Deaf::reflect(Reflector<Deaf>&) {}

// Members initialise in the order they are declared: the engine must come first, and each parent
// before the child that takes its address. The result is Root/Mid/Leaf.
struct MessageTest : ::testing::Test {
    Engine engine;
    GameObject& root = engine.createObject("Root");
    GameObject& mid = engine.createObject("Mid", &root);
    GameObject& leaf = engine.createObject("Leaf", &mid);
    void SetUp() override { gCalls.clear(); }
    Receiver& receiver(GameObject& o, std::string name) {
        auto* r = o.addComponent<Receiver>();
        r->tagName = std::move(name);
        return *r;
    }
};

TEST_F(MessageTest, ReachesEveryComponentWithAHandlerInOrderAndNeedsNoReceiver) {
    receiver(mid, "a");
    mid.addComponent<Deaf>();
    receiver(mid, "b").setEnabled(false);  // disabled components still hear messages
    mid.sendMessage("UseObject");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:UseObject", "b:UseObject"}));
    gCalls.clear();
    // A message that no component handles is dropped without an exception. The next line sends to
    // leaf, which has no components: the message does not climb to the Receivers on its parent
    // mid.
    mid.sendMessage("NobodyHasThis");
    leaf.sendMessage("UseObject");
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(MessageTest, CarriesItsArgument) {
    receiver(leaf, "l");
    leaf.sendMessage("ApplyDamage", 25.0f);
    leaf.sendMessage("SetSavedValues", ValueList{Value("37.5")});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"l:ApplyDamage 25", "l:Saved 37.5"}));
    // Silence covers a missing handler, not a bad argument: the text "much" cannot become the
    // float that ApplyDamage takes, so the send throws.
    EXPECT_THROW(leaf.sendMessage("ApplyDamage", "much"), TypeError);
}

TEST_F(MessageTest, UpwardsAndBroadcastForms) {
    receiver(root, "root");
    receiver(mid, "mid");
    receiver(leaf, "leaf");
    // Upwards starts at the object itself and climbs to the root; the broadcast below starts at
    // the object and goes down, parent before child.
    leaf.sendMessageUpwards("UseObject");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"leaf:UseObject", "mid:UseObject", "root:UseObject"}));
    gCalls.clear();
    leaf.setActive(false);  // inactive objects receive nothing
    root.broadcastMessage("UseObject");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"root:UseObject", "mid:UseObject"}));
}

TEST_F(MessageTest, DispatchSurvivesHandlersThatDestroyOrAdd) {
    receiver(leaf, "x");
    receiver(leaf, "y");
    leaf.sendMessage("AddSibling");  // the new sibling is not called in this dispatch
    EXPECT_EQ(gCalls, (std::vector<std::string>{"x:AddSibling", "y:AddSibling"}));
    gCalls.clear();
    // By now leaf carries x, y and the two "late" siblings that x and y added, so a dispatch that
    // went on after the destruction would record up to four entries.
    leaf.sendMessage("SelfDestruct");  // the first destroys the object: the second is not called
    EXPECT_EQ(gCalls, (std::vector<std::string>{"x:SelfDestruct"}));
    // The lookup is checked after a step, once the destroyed object has gone from the tree.
    engine.step(0.02);
    EXPECT_EQ(engine.findByPath("Root/Mid/Leaf"), nullptr);
}

TEST_F(MessageTest, LevelEventsCallInOrderWithTheirArguments) {
    receiver(leaf, "l");
    receiver(mid, "m");
    LevelEvent ev;
    // Each call holds a target, a component type name, a method name and an argument. An empty
    // type name picks a component by its method, as here, where the Receiver on leaf answers to
    // ApplyDamage.
    ev.calls.push_back({Ref<GameObject>(&leaf), "", "ApplyDamage", Value(10.0)});
    ev.calls.push_back({Ref<GameObject>(&mid), "Receiver", "UseObject", {}});
    // The type name "GameObject" addresses the object itself instead of one of its components,
    // which is how the event turns leaf off.
    ev.calls.push_back({Ref<GameObject>(&leaf), "GameObject", "SetActive", Value(false)});
    int listened = 0;
    ev.addListener([&] { ++listened; });
    ev.invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"l:ApplyDamage 10", "m:UseObject"}));
    EXPECT_FALSE(leaf.activeSelf());
    EXPECT_EQ(listened, 1);

    // The firing widget's own value reaches calls that carry none.
    gCalls.clear();
    leaf.setActive(true);
    LevelEvent slider;
    slider.calls.push_back({Ref<GameObject>(&leaf), "", "ApplyDamage", {}});
    // The call above has no argument, so it receives the invoked value: 0.75 * 100 gives 75,
    // recorded as "l:ApplyDamage 75".
    slider.invoke(Value(0.75 * 100));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"l:ApplyDamage 75"}));
    EXPECT_TRUE(callExists(leaf, "", "UseObject"));
    EXPECT_FALSE(callExists(leaf, "Deaf", "UseObject"));
    // A named call is stricter than sendMessage: a method that nobody has throws instead of being
    // ignored.
    EXPECT_THROW(invokeCall(leaf, "", "Missing", {}), TypeError);
}

}  // namespace

namespace {

// Several arguments travel as one list; a wrong count or kind is a clear error.
class Ledger : public Component {
    DUSK_COMPONENT(Ledger)
public:
    std::string entries;
    // Writes one entry as section=amount, with "!" when counted, so ("Game", 3, true) appends
    // "Game=3!;".
    void Write(const std::string& section, int amount, bool counted) {
        entries += section + "=" + std::to_string(amount) + (counted ? "!" : "") + ";";
    }
    int Count(const std::string& section) const { return static_cast<int>(section.size()); }
};
void Ledger::reflect(Reflector<Ledger>& r) {
    r.method("Write", &Ledger::Write);
    r.method("Count", &Ledger::Count);
}

TEST(NamedCalls, SeveralArgumentsComeAsOneListAndResultsComeBack) {
    Engine engine;
    GameObject& o = engine.createObject("Book");
    auto* ledger = o.addComponent<Ledger>();
    // The list is spread over the three parameters in order. Count below takes one parameter, so
    // its value is passed bare, without a list around it.
    invokeCall(o, "", "Write", Value(ValueList{Value("Game"), Value(3), Value(true)}));
    EXPECT_EQ(ledger->entries, "Game=3!;");
    EXPECT_EQ(invokeCall(o, "", "Count", Value("Input")).asInt(), 5);
    // hasResult follows the return type: Count returns an int, Write returns void.
    EXPECT_TRUE(callMethod(o, "", "Count")->hasResult);
    EXPECT_FALSE(callMethod(o, "", "Write")->hasResult);
    // Two values for three parameters: a missing argument is not filled with a default.
    EXPECT_THROW(invokeCall(o, "", "Write", Value(ValueList{Value("Game"), Value(3)})), TypeError);
    try {
        invokeCall(o, "", "Write", Value(ValueList{Value("Game"), Value("three"), Value(true)}));
        ADD_FAILURE();
    } catch (const TypeError& e) {
        // rfind with position 0 matches at the very start or not at all, so this tests a prefix.
        // Arguments are counted from 1, and "three" stands second, where an int is due.
        EXPECT_EQ(std::string(e.what()).rfind("argument 2: ", 0), 0u) << e.what();
    }
}

namespace other {
// Shares its short name with the Ledger above but is a distinct C++ type, which makes the name
// ambiguous in the registry.
class Ledger : public Component {
    DUSK_COMPONENT(Ledger)
};
void Ledger::reflect(Reflector<Ledger>&) {}
}  // namespace other

TEST(NamedCalls, TwoTypesUnderOneNameStopTheStartUpNamingBoth) {
    registerComponent<Ledger>();
    registerComponent<Ledger>();  // the same type again is fine
    try {
        registerComponent<other::Ledger>();
        ADD_FAILURE() << "a second type took the name silently";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "two component types are registered as 'Ledger': (anonymous namespace)::Ledger and "
                               "(anonymous namespace)::other::Ledger; rename one of them");
    }
    // The refused registration leaves the first type in place under the name.
    EXPECT_EQ(TypeRegistry::instance().find("Ledger"), &typeOf<Ledger>());
}

// Paths tell same-named siblings apart, one syntax for finding and for printing.
TEST(Paths, SiblingsSharingANameAreCountedFromOne) {
    Engine engine;
    GameObject& shelf = engine.createObject("Shelf");
    GameObject& a = engine.createObject("Slot", &shelf);
    GameObject& b = engine.createObject("Slot", &shelf);
    GameObject& lone = engine.createObject("Lid", &b);
    // The number appears just where siblings share a name: both Slots get one, while Lid, alone
    // under its parent, is printed plain.
    EXPECT_EQ(a.path(), "Shelf/Slot#1");
    EXPECT_EQ(lone.path(), "Shelf/Slot#2/Lid");
    EXPECT_EQ(engine.findByPath("Shelf/Slot#2/Lid"), &lone);
    // Without a number the first sibling of that name is found.
    EXPECT_EQ(engine.findByPath("Shelf/Slot"), &a);
    EXPECT_EQ(shelf.findChild("Slot#2"), &b);
    // With two Slots the valid numbers are 1 and 2; 3 lies past the end and 0 before the start,
    // and both give null.
    EXPECT_EQ(engine.findByPath("Shelf/Slot#3"), nullptr);
    EXPECT_EQ(engine.findByPath("Shelf/Slot#0"), nullptr);
    engine.createObject("Slot#2", &shelf);
    EXPECT_EQ(shelf.findChild("Slot#2")->name(), "Slot#2") << "a name written that way is found first";
}

}  // namespace
