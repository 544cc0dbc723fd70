// A level read, built, written and read again gives the same scene.
#include "engine/core/core.h"
#include "engine/platform/level_settings.h"
#include "engine/scene_io/level_file.h"
#include "tests/engine/scene_io/test_types.h"

#include <gtest/gtest.h>

namespace dusk {
namespace {

// Hall comes before Lamp1 yet links to it: "../Lamp1" climbs from Hall to House first, while
// "House/Lamp1" starts at the top. Lamp1 is inactive and holds two Lamps, the first with intensity
// 2.5 and the second with its defaults, so Second needs the zero-based ":Lamp[1]" to reach the
// later one. Several tests check these exact values.
const char* kRoom = R"({
  "settings": {
    "layers": {"12": "Enemy"},
    "navigation": {"agentRadius": 0.4, "agentHeight": 1.8}
  },
  "templates": [
    {"name": "Spark", "components": [{"type": "Lamp", "fields": {"intensity": 3}}]}
  ],
  "objects": [
    {"name": "House", "children": [
      {"name": "Hall", "tag": "Examine", "layer": "Interact",
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [
         {"type": "Probe", "fields": {
           "flag": true, "count": 7, "speed": 0.1, "label": "hall probe",
           "offset": [0.5, -1, 2], "turn": [10, 20, 30], "mood": "Scared",
           "partner": "../Lamp1", "lamp": "House/Lamp1", "clip": "creak",
           "codes": [1, 2, 3], "weights": {"a": 0.25, "b": 4},
           "note": {"text": "Run.", "page": 2},
           "notes": [{"text": "one"}, {"text": "two", "page": 3}],
           "onUse": [
             {"target": "House/Lamp1", "method": "SwitchOn"},
             {"target": "House/Lamp1", "component": "Lamp", "method": "SetIntensity", "argument": 0.5},
             {"target": "[Templates]/Spark", "method": "SetActive", "argument": true}
           ]}},
         {"type": "Lamp", "fields": {"enabled": false}}
       ]},
      {"name": "Lamp1", "layer": "Enemy", "active": false,
       "components": [{"type": "Lamp", "fields": {"intensity": 2.5}}, {"type": "Lamp"}]},
      {"name": "Second", "components": [{"type": "Probe", "fields": {"lamp": "House/Lamp1:Lamp[1]"}}]}
    ]}
  ]
})";

class LevelRoundTrip : public ::testing::Test {
protected:
    // Layer names are static state that a level's settings change, as when kRoom names layer 12
    // "Enemy", so each test starts from a reset table and TearDown clears it again for whatever
    // runs next.
    void SetUp() override {
        test::registerTestTypes();
        Layers::reset();
    }
    void TearDown() override { Layers::reset(); }
    LogCapture log;
};

// Equal texts show that writing is stable, but a value dropped by the first write would be absent
// from both, so fields in the second engine are also checked against the values in kRoom.
TEST_F(LevelRoundTrip, WritingAndReadingGivesTheSameScene) {
    Engine first;
    Level::parse(kRoom, "room.json").build(first);
    std::string written = writeLevel(first);

    Engine second;
    Level::parse(written, "written.json").build(second);
    // The comparison is with the first written text and not with kRoom, whose spacing is its own.
    EXPECT_EQ(writeLevel(second), written);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());

    GameObject* hall = second.findByPath("House/Hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->tag(), "Examine");
    EXPECT_EQ(hall->layer(), Layers::nameToLayer("Interact"));
    EXPECT_NEAR(hall->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(hall->transform().localScale(), glm::vec3(2.0f));
    auto* p = hall->getComponent<test::Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    // 0.1 has no exact binary form, so a tiny rounding difference is allowed here; 0.5, -1 and 2
    // are exact, so the offset can be compared with ==.
    EXPECT_FLOAT_EQ(p->speed, 0.1f);
    EXPECT_EQ(p->label, "hall probe");
    EXPECT_EQ(p->offset, glm::vec3(0.5f, -1.0f, 2.0f));
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 1
    // means the same rotation. A tolerance of 1e-5 lets through about half a degree. The same
    // rotation with all four signs flipped would give -1 and fail.
    EXPECT_NEAR(glm::dot(p->turn, eulerToQuat({10, 20, 30})), 1.0f, 1e-5f);
    EXPECT_EQ(p->mood, test::Mood::Scared);
    GameObject* lamp1 = second.findByPath("House/Lamp1");
    EXPECT_EQ(p->partner.get(), lamp1);
    EXPECT_EQ(p->lamp.get(), lamp1->getComponent<test::Lamp>());
    EXPECT_EQ(p->clip.name, "creak");
    // The clip must resolve as well as keep its name, which relies on registerTestTypes having
    // added "creak".
    ASSERT_TRUE(p->clip);
    EXPECT_EQ(p->codes, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(p->weights.at("b"), 4.0f);
    EXPECT_EQ(p->note.text, "Run.");
    // A wrong count ends the test here, so notes[1] is not read past the end; the check on
    // onUse.calls does the same.
    ASSERT_EQ(p->notes.size(), 2u);
    EXPECT_EQ(p->notes[1].page, 3);
    ASSERT_EQ(p->onUse.calls.size(), 3u);
    EXPECT_EQ(p->onUse.calls[1].component, "Lamp");
    // Lamp::reflect does not register "enabled", so this covers a value that is set through
    // "fields" without being in the type's own list.
    EXPECT_FALSE(hall->getComponent<test::Lamp>()->enabled());
    EXPECT_FALSE(lamp1->activeSelf());
    // The object names its layer "Enemy", and the number 12 comes from the "layers" settings, so
    // those have to survive the writing too.
    EXPECT_EQ(lamp1->layer(), 12);
    EXPECT_EQ(Layers::layerToName(12), "Enemy");
    // The second of two components of one type is linked by its index.
    EXPECT_EQ(second.findByPath("House/Second")->getComponent<test::Probe>()->lamp.get(),
              lamp1->getComponents<test::Lamp>()[1]);
    const Value* nav = second.system<LevelSettings>().section("navigation");
    ASSERT_NE(nav, nullptr);
    // The number is kept as a double: passing 1.8 through a float would shift it by about 5e-8,
    // which this comparison rejects.
    EXPECT_DOUBLE_EQ(nav->find("agentHeight")->asNumber(), 1.8);
}

// Hall's Probe links to Lamp1, which stands later in the level, so awake may run only once all
// objects, fields and links are in place. The intensity tells the failures apart: -1 means that no
// lamp was linked, 1 that the lamp still had its default, and 2.5 that its field was already set.
TEST_F(LevelRoundTrip, AwakeSeesTheWholeLevelWithItsFields) {
    Engine engine;
    Level::parse(kRoom, "room.json").build(engine);
    auto* p = engine.findByPath("House/Hall")->getComponent<test::Probe>();
    EXPECT_TRUE(p->partnerAtAwake);
    EXPECT_FLOAT_EQ(p->lampIntensityAtAwake, 2.5f);
}

TEST_F(LevelRoundTrip, LevelEventsAndTemplatesWork) {
    Engine engine;
    Level::parse(kRoom, "room.json").build(engine);
    GameObject* holder = engine.findByPath(kTemplateHolderName);
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->activeInHierarchy());
    EXPECT_EQ(engine.find("Spark"), nullptr);  // templates are never found as live objects

    // The template's holder is inactive, so the copy can be active in the hierarchy only if it is
    // not placed under that holder.
    GameObject& copy = engine.instantiate(*engine.findByPath("[Templates]/Spark"));
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FLOAT_EQ(copy.getComponent<test::Lamp>()->intensity, 3.0f);

    // Use invokes the calls of onUse: SwitchOn sets on, and SetIntensity takes the first Lamp from
    // 2.5 to 0.5. Lamp1 is inactive in kRoom, so this also shows that level events reach inactive
    // objects.
    engine.findByPath("House/Hall")->getComponent<test::Probe>()->Use();
    auto* lamp = engine.findByPath("House/Lamp1")->getComponent<test::Lamp>();
    EXPECT_TRUE(lamp->on);
    EXPECT_FLOAT_EQ(lamp->intensity, 0.5f);
}

// Only the name and the component type remain: no transform, layer, "fields", "settings" or
// "templates" is written for defaults. The text is matched exactly, with its two-space indent and
// final newline, so a change to the writer's layout has to be made here as well.
TEST_F(LevelRoundTrip, DefaultsAreLeftOutOfWrittenLevels) {
    Engine engine;
    GameObject& o = engine.createObject("Plain");
    o.addComponent<test::Lamp>();
    std::string text = writeLevel(engine);
    EXPECT_EQ(text, "{\n  \"objects\": [\n    {\n      \"name\": \"Plain\",\n      \"components\": [\n        {\n"
                    "          \"type\": \"Lamp\"\n        }\n      ]\n    }\n  ]\n}\n");
}

// "." is the object that holds the Probe and "./Knob" its child. From Knob, "../../Window" climbs
// to Door, then to Hall, and goes down to Window.
TEST_F(LevelRoundTrip, RelativeReferencesResolveFromTheirObject) {
    Engine engine;
    Level::parse(R"({"objects": [{"name": "Hall", "children": [
        {"name": "Door", "components": [{"type": "Lamp"}, {"type": "Probe", "fields": {"partner": ".", "lamp": "./Knob"}}],
         "children": [{"name": "Knob", "components": [{"type": "Lamp"}, {"type": "Probe", "fields": {"partner": "../../Window"}}]}]},
        {"name": "Window"}]}]})",
                 "room.json")
        .build(engine);
    GameObject* door = engine.findByPath("Hall/Door");
    EXPECT_EQ(door->getComponent<test::Probe>()->partner.get(), door);
    // Door and Knob both carry a Lamp, so a path resolved from the wrong object would link a
    // different Lamp and fail here.
    EXPECT_EQ(door->getComponent<test::Probe>()->lamp.get(), engine.findByPath("Hall/Door/Knob")->getComponent<test::Lamp>());
    EXPECT_EQ(engine.findByPath("Hall/Door/Knob")->getComponent<test::Probe>()->partner.get(), engine.findByPath("Hall/Window"));
}

// Siblings sharing a name are told apart by "#N" in paths, so links to either survive
// being written and read back.
TEST_F(LevelRoundTrip, ReferencesToSiblingsSharingANameReadBack) {
    Engine engine;
    engine.createObject("Twin");
    GameObject& second = engine.createObject("Twin");
    engine.createObject("Holder").addComponent<test::Probe>()->partner = &second;
    // Numbers count from 1 in creation order, so the second Twin is "#2".
    EXPECT_EQ(second.path(), "Twin#2");
    std::string written = writeLevel(engine);
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
    // The quotes make the search match the whole string value, not a piece of a longer path.
    EXPECT_NE(written.find("\"Twin#2\""), std::string::npos) << written;
    Engine again;
    Level::parse(written, "twins.json").build(again);
    GameObject* holder = again.findByPath("Holder");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getComponent<test::Probe>()->partner.get(), again.findByPath("Twin#2"));
    // The two paths must give different objects, and a bare "Twin" means the first, so a link
    // written without its number would come back to the wrong sibling.
    EXPECT_NE(again.findByPath("Twin#2"), again.findByPath("Twin#1"));
    EXPECT_EQ(again.findByPath("Twin"), again.findByPath("Twin#1"));
}

}  // namespace
}  // namespace dusk
