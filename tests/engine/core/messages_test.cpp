#include "engine/core/engine.h"
#include "engine/core/level_event.h"
#include "engine/core/reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dusk;

namespace {

std::vector<std::string> gCalls;

class Receiver : public Component {
    DUSK_COMPONENT(Receiver)
public:
    std::string tagName = "r";
    void UseObject() { gCalls.push_back(tagName + ":UseObject"); }
    void ApplyDamage(float d) { gCalls.push_back(tagName + ":ApplyDamage " + std::to_string(static_cast<int>(d))); }
    void SetSavedValues(const std::vector<std::string>& v) { gCalls.push_back(tagName + ":Saved " + v.at(0)); }
    void SelfDestruct() {
        gCalls.push_back(tagName + ":SelfDestruct");
        engine().destroy(gameObject());
    }
    void AddSibling() {
        gCalls.push_back(tagName + ":AddSibling");
        gameObject().addComponent<Receiver>()->tagName = "late";
    }
};
void Receiver::reflect(Reflector<Receiver>& r) {
    r.field("tagName", &Receiver::tagName);
    r.method("UseObject", &Receiver::UseObject);
    r.method("ApplyDamage", &Receiver::ApplyDamage);
    r.method("SetSavedValues", &Receiver::SetSavedValues);
    r.method("SelfDestruct", &Receiver::SelfDestruct);
    r.method("AddSibling", &Receiver::AddSibling);
}

class Deaf : public Component {
    DUSK_COMPONENT(Deaf)
};
void Deaf::reflect(Reflector<Deaf>&) {}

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
    mid.sendMessage("NobodyHasThis");
    leaf.sendMessage("UseObject");
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(MessageTest, CarriesItsArgument) {
    receiver(leaf, "l");
    leaf.sendMessage("ApplyDamage", 25.0f);
    leaf.sendMessage("SetSavedValues", ValueList{Value("37.5")});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"l:ApplyDamage 25", "l:Saved 37.5"}));
    EXPECT_THROW(leaf.sendMessage("ApplyDamage", "much"), TypeError);
}

TEST_F(MessageTest, UpwardsAndBroadcastForms) {
    receiver(root, "root");
    receiver(mid, "mid");
    receiver(leaf, "leaf");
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
    leaf.sendMessage("SelfDestruct");  // the first destroys the object: the second is not called
    EXPECT_EQ(gCalls, (std::vector<std::string>{"x:SelfDestruct"}));
    engine.step(0.02);
    EXPECT_EQ(engine.findByPath("Root/Mid/Leaf"), nullptr);
}

TEST_F(MessageTest, LevelEventsCallInOrderWithTheirArguments) {
    receiver(leaf, "l");
    receiver(mid, "m");
    LevelEvent ev;
    ev.calls.push_back({Ref<GameObject>(&leaf), "", "ApplyDamage", Value(10.0)});
    ev.calls.push_back({Ref<GameObject>(&mid), "Receiver", "UseObject", {}});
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
    slider.invoke(Value(0.75 * 100));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"l:ApplyDamage 75"}));
    EXPECT_TRUE(callExists(leaf, "", "UseObject"));
    EXPECT_FALSE(callExists(leaf, "Deaf", "UseObject"));
    EXPECT_THROW(invokeCall(leaf, "", "Missing", {}), TypeError);
}

}  // namespace
