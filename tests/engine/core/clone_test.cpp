/*
 * Tests field reflection and template copying through one component, Patrol, whose fields cover a
 * number, an enum, references, a list of structs and a map. The reflect functions register those
 * fields by name; the first test reads and writes them through that description. The copy tests
 * build a template object, instantiate it and compare the copy with the original. They also count
 * awakes, to show when a copy comes to life.
 */
#include "engine/core/engine.h"
#include "engine/core/reflect.h"

#include <gtest/gtest.h>

#include <map>

using namespace dusk;

namespace {

enum class Mood { Calm, Angry };

}  // namespace

DUSK_ENUM(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})

namespace {

struct Waypoint {
    DUSK_STRUCT(Waypoint)
    std::string label = "wp";
    glm::vec3 at{0.0f};
};
void Waypoint::reflect(Reflector<Waypoint>& r) {
    r.field("label", &Waypoint::label);
    r.field("at", &Waypoint::at);
}

class Patrol : public Component {
    DUSK_COMPONENT(Patrol)
public:
    float speed = 2.5f;
    Mood mood = Mood::Calm;
    Ref<GameObject> eyes;           // inside the template
    Ref<GameObject> target;         // outside it
    Ref<Patrol> partner;            // a component inside it
    std::vector<Waypoint> route;
    std::map<std::string, int> tally;
    // Not registered in reflect, so it counts this instance's own awakes: an active template
    // reaches 1 in addComponent, and its copy is expected at 1 as well, not 2.
    int awakeCount = 0;
    void awake() override { ++awakeCount; }
};
void Patrol::reflect(Reflector<Patrol>& r) {
    r.field("speed", &Patrol::speed);
    r.field("mood", &Patrol::mood);
    r.field("eyes", &Patrol::eyes);
    r.field("target", &Patrol::target);
    r.field("partner", &Patrol::partner);
    r.field("route", &Patrol::route);
    r.field("tally", &Patrol::tally);
}

TEST(Reflection, FieldsCarryTypesAndDefaults) {
    const TypeInfo& t = typeOf<Patrol>();
    ASSERT_NE(t.findField("speed"), nullptr);
    EXPECT_EQ(t.findField("speed")->type.kind, Kind::Float);
    // 2.5 is exact in binary, so the float default equals the double here; a default such as 0.1f
    // would differ from 0.1 once widened.
    EXPECT_EQ(t.findField("speed")->defaultValue, Value(2.5));
    EXPECT_EQ(t.findField("mood")->defaultValue, Value("Calm"));
    EXPECT_EQ(t.findField("route")->type.describe(), "a list of a Waypoint");
    EXPECT_EQ(t.findField("partner")->type.describe(), "a path to a Patrol");
    // Patrol::reflect does not register this one, so finding it shows that the type also carries
    // fields from outside its own reflect.
    EXPECT_NE(t.findField("enabled"), nullptr);

    Engine engine;
    auto* p = engine.createObject("P").addComponent<Patrol>();
    setField(*p, "mood", Value("Angry"));
    setField(*p, "route", ValueList{ValueMap{{"label", Value("door")}, {"at", ValueList{1, 2, 3}}}});
    EXPECT_EQ(p->mood, Mood::Angry);
    ASSERT_EQ(p->route.size(), 1u);
    EXPECT_EQ(p->route[0].at, glm::vec3(1, 2, 3));
    // Four ways to be refused: an unknown enum name, text for a number, an unknown key inside a
    // struct, and an unknown field.
    EXPECT_THROW(setField(*p, "mood", Value("Sleepy")), TypeError);
    EXPECT_THROW(setField(*p, "speed", Value("fast")), TypeError);
    EXPECT_THROW(setField(*p, "route", ValueList{ValueMap{{"colour", Value("red")}}}), TypeError);
    EXPECT_THROW(setField(*p, "nope", Value(1)), TypeError);
}

TEST(TemplateCopy, DeepCopiesFieldsAndRemapsInsideReferences) {
    Engine engine;
    auto& outside = engine.createObject("Player");
    auto& tpl = engine.createObject("Monster");
    auto& eyes = engine.createObject("Eyes", &tpl);
    auto& buddy = engine.createObject("Buddy", &tpl);
    auto* p = tpl.addComponent<Patrol>();
    auto* b = buddy.addComponent<Patrol>();
    p->speed = 4.0f;
    p->mood = Mood::Angry;
    p->eyes = &eyes;
    p->target = &outside;
    p->partner = b;
    p->route = {{"a", {1, 0, 0}}, {"b", {2, 0, 0}}};
    p->tally = {{"seen", 3}};
    // The child's offset is local, so the copied Eyes must end up at (5, 0, 0) + (0, 1.7, 0) = (5,
    // 1.7, 0), which also proves its parent is the copied root.
    tpl.transform().setLocalPosition({5, 0, 0});
    eyes.transform().setLocalPosition({0, 1.7f, 0});
    tpl.setTag("Enemy");

    GameObject& copy = engine.instantiate(tpl);
    EXPECT_EQ(copy.name(), "Monster(Clone)");
    EXPECT_EQ(copy.tag(), "Enemy");
    auto* cp = copy.getComponent<Patrol>();
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, p);
    EXPECT_EQ(cp->speed, 4.0f);
    EXPECT_EQ(cp->mood, Mood::Angry);
    EXPECT_EQ(cp->route.size(), 2u);
    EXPECT_EQ(cp->tally.at("seen"), 3);
    EXPECT_EQ(cp->eyes.get(), copy.findChild("Eyes"));           // remapped into the copy
    EXPECT_EQ(cp->partner.get(), copy.findChild("Buddy")->getComponent<Patrol>());
    EXPECT_EQ(cp->target.get(), &outside);                       // outside stays
    EXPECT_EQ(copy.findChild("Eyes")->transform().position(), glm::vec3(5, 1.7f, 0));
    EXPECT_EQ(cp->awakeCount, 1);

    // The given position replaces the template's own (5, 0, 0) and is not added to it.
    GameObject& placed = engine.instantiate(tpl, {0, 0, 9}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(placed.transform().position(), glm::vec3(0, 0, 9));
}

TEST(TemplateCopy, InactiveTemplatesGiveInactiveCopiesThatAwakeWhenShown) {
    Engine engine;
    auto& tpl = engine.createObject("Row");
    // Switched off before Patrol is added, so the template itself has not awoken either when it is
    // copied.
    tpl.setActive(false);
    tpl.addComponent<Patrol>();
    GameObject& copy = engine.instantiate(tpl);
    auto* cp = copy.getComponent<Patrol>();
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(cp->awakeCount, 0);
    copy.setActive(true);
    EXPECT_EQ(cp->awakeCount, 1);
}

}  // namespace
