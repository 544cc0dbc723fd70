// Each class of bad level file gets one precise message: file, line, column, object path and
// what was expected.
#include "engine/core/core.h"
#include "engine/scene_io/level_file.h"
#include "tests/engine/scene_io/test_types.h"

#include <gtest/gtest.h>

namespace dusk {
namespace {

// One faulty level and the exact text it must produce. The name becomes part of the test's name,
// so it has to be unique and made of letters and digits only.
struct BadLevel {
    const char* name;
    const char* text;
    const char* message;
};

// Two hundred lists, one inside the other, inside the level's object list.
#define LISTS_10 "[[[[[[[[[["
// Adjacent string literals are joined by the compiler, which is why these are macros and not
// constants: 5 * 10 brackets here, then 4 * 50 = 200 below.
#define LISTS_50 LISTS_10 LISTS_10 LISTS_10 LISTS_10 LISTS_10
#define ENDS_10 "]]]]]]]]]]"
#define ENDS_50 ENDS_10 ENDS_10 ENDS_10 ENDS_10 ENDS_10
// Every opened list is closed again, so the text is well-formed JSON and depth is its only fault.
// The 13 characters before the lists put the 200th bracket at column 213, the column in the
// expected message.
#define LISTS_200 LISTS_50 LISTS_50 LISTS_50 LISTS_50 ENDS_50 ENDS_50 ENDS_50 ENDS_50

// Lines and columns count from 1 and point at what has to be changed: the value when the value is
// wrong, the key when the key is unknown or repeated, and the object's opening brace when its name
// is missing. In UnknownField, for instance, column 33 is the quote that opens "brightness", while
// in WrongType column 46 is the quote that opens "bright". Moving a single space in a text
// therefore changes its message. Each text holds just one fault, as the test demands one issue.
const BadLevel kBadLevels[] = {
    {"SyntaxError",
     "{\"objects\": [\n  {\"name\": \"A\",,}\n]}",
     "room.json:2:16: syntax error while parsing object key - unexpected ','; expected string literal"},
    {"UnknownComponent",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Lammp\"}]}\n]}",
     "room.json:2:41: A: unknown component type 'Lammp' (did you mean 'Lamp'?)"},
    {"UnknownField",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [\n    {\"type\": \"Lamp\", \"fields\": {\"brightness\": 2}}]}\n]}",
     "room.json:3:33: A: Lamp: Lamp has no field 'brightness'; its fields are enabled, on, intensity"},
    {"WrongType",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [\n    {\"type\": \"Lamp\", \"fields\": {\"intensity\": \"bright\"}}]}\n]}",
     "room.json:3:46: A: Lamp.intensity: expected a number, got text"},
    {"WrongVectorSize",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"offset\": [1, 2]}}]}]}",
     "room.json:1:82: A: Probe.offset: expected [x, y, z], got a list of 2"},
    {"DanglingReference",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"partner\": \"House/Nobody\"}}]}\n]}",
     "room.json:2:72: A: Probe.partner: 'House/Nobody': no object named 'House' at the top of the level"},
    {"ComponentMissing",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"lamp\": \"B\"}}]},\n  {\"name\": \"B\"}\n]}",
     "room.json:2:69: A: Probe.lamp: 'B' has no Lamp"},
    {"DuplicateName",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"partner\": \"B\"}}]},\n"
     "  {\"name\": \"B\"},\n  {\"name\": \"B\"}\n]}",
     "room.json:2:72: A: Probe.partner: 'B': the path is ambiguous: 2 objects are named 'B' at the top of the level; "
     "give them different names or write 'B#1', 'B#2', ..."},
    {"SiblingNumberTooHigh",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"partner\": \"B#3\"}}]},\n"
     "  {\"name\": \"B\"},\n  {\"name\": \"B\"}\n]}",
     "room.json:2:72: A: Probe.partner: 'B#3': no object 'B#3' at the top of the level: only 2 are named 'B'"},
    {"UnknownAsset",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"clip\": \"bang\"}}]}\n]}",
     "room.json:2:69: A: Probe.clip: no TestClip named 'bang'"},
    {"BadEventMethod",
     "{\"objects\": [\n  {\"name\": \"L\", \"components\": [{\"type\": \"Lamp\"}]},\n"
     "  {\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"onUse\": [\n"
     "    {\"target\": \"L\", \"method\": \"SwitchOff\"}]}}]}\n]}",
     "room.json:4:31: A: Probe.onUse[0].method: 'L' has no method 'SwitchOff' (did you mean 'SwitchOn'?)"},
    {"BadEventArgument",
     "{\"objects\": [\n  {\"name\": \"L\", \"components\": [{\"type\": \"Lamp\"}]},\n"
     "  {\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"onUse\": [\n"
     "    {\"target\": \"L\", \"method\": \"SetIntensity\", \"argument\": \"max\"}]}}]}\n]}",
     "room.json:4:59: A: Probe.onUse[0].argument: expected a number, got text"},
    {"UnknownEnumMember",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"mood\": \"Angry\"}}]}]}",
     "room.json:1:80: A: Probe.mood: 'Angry' is not a test::Mood; expected one of Calm, Scared"},
    {"UnknownLayer",
     "{\"objects\": [\n  {\"name\": \"House\", \"children\": [{\"name\": \"Rat\", \"layer\": \"Enemy\"}]}\n]}",
     "room.json:2:59: House/Rat: unknown layer 'Enemy'; name it in \"settings\": {\"layers\": {\"12\": \"Enemy\"}}"},
    {"UnknownObjectKey",
     "{\"objects\": [\n  {\"name\": \"A\", \"posiiton\": [0, 0, 0]}\n]}",
     "room.json:2:17: A: an object has no key 'posiiton'; it has name, template, tag, layer, active, transform, components, "
     "children"},
    {"MissingName",
     "{\"objects\": [\n  {\"tag\": \"Player\"}\n]}",
     "room.json:2:3: an object needs a \"name\""},
    {"DuplicateKey",
     "{\"objects\": [\n  {\"name\": \"A\",\n   \"name\": \"B\"}\n]}",
     "room.json:3:4: the key 'name' is given twice in the same object"},
    {"DuplicateKeyInANestedObject",
     "{\"objects\": [\n  {\"name\": \"A\", \"transform\": {\"position\": [0, 0, 0],\n    \"position\": [1, 0, 0]}}\n]}",
     "room.json:3:5: the key 'position' is given twice in the same object"},
    {"NestedTooDeeply",
     "{\"objects\": [" LISTS_200 "]}",
     "room.json:1:213: the values are nested too deeply"},
    {"NumberTooLarge",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Lamp\", \"fields\": {\"intensity\": 1e999}}]}\n]}",
     "room.json:2:73: number overflow parsing '1e999'"},
    {"IncludeOutsideTheContent",
     "{\"include\": [\"shared/../../../secret.json\"], \"objects\": []}",
     "room.json:1:14: 'shared/../../../secret.json' is not a file inside the level's folder or the content folder"},
    {"TemplateOutsideTheLevelsFolder",
     "{\"objects\": [{\"name\": \"A\", \"template\": \"/etc/passwd\"}]}",
     "room.json:1:40: '/etc/passwd' is not a file inside the level's folder or the content folder"},
};

// Runs once for each row of kBadLevels.
class BadLevelFile : public ::testing::TestWithParam<BadLevel> {
protected:
    void SetUp() override {
        // The rows use Lamp, Probe and TestClip, which must be known before a level is parsed;
        // otherwise each would fail as an unknown type instead of showing its own fault.
        test::registerTestTypes();
        // Layer names are kept outside the engine and outlive a test. If an earlier one had named
        // a layer 'Enemy', the UnknownLayer row would be accepted.
        Layers::reset();
    }
};

TEST_P(BadLevelFile, FailsWithOnePreciseMessage) {
    const BadLevel& c = GetParam();
    try {
        // The file name is only a label for the messages; the text comes from memory and no
        // room.json is read.
        Level::parse(c.text, "room.json");
        FAIL() << "the level was accepted";
    } catch (const LevelError& e) {
        // Exactly one issue: a fault must not drag further errors along with it, such as a missing
        // component leading to complaints about its fields.
        ASSERT_EQ(e.issues().size(), 1u) << e.what();
        EXPECT_EQ(e.issues()[0].text(), c.message);
        // With a single issue, what() is that issue's text and nothing more. The test below shows
        // the form it takes with several.
        EXPECT_STREQ(e.what(), c.message);
    }
}

// The row's name replaces the default running number, so a failure names the fault, as in
// Cases/BadLevelFile.FailsWithOnePreciseMessage/WrongType.
INSTANTIATE_TEST_SUITE_P(Cases, BadLevelFile, ::testing::ValuesIn(kBadLevels),
                         [](const auto& info) { return std::string(info.param.name); });

// Parsing goes on after the first fault and throws once at the end, so an author sees all the
// mistakes in one run.
TEST(LevelErrors, EveryFaultOfAFileIsReported) {
    test::registerTestTypes();
    try {
        // Both fields are of the wrong type: a whole number for a switch and an empty list for a
        // number.
        Level::parse(R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "fields": {"on": 1, "intensity": []}}]}]})",
                     "room.json");
        FAIL();
    } catch (const LevelError& e) {
        ASSERT_EQ(e.issues().size(), 2u);
        // what() gives the first issue in full and only counts the others, here 2 - 1 = 1 more;
        // the complete list is in issues().
        EXPECT_EQ(std::string(e.what()),
                  "room.json:1:77: A: Lamp.on: expected true or false, got a whole number (and 1 more error)");
    }
}

}  // namespace
}  // namespace dusk
