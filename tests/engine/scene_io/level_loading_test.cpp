// Levels through the scene manager: the build list, loading by name, and a bad level that
// leaves the current scene exactly as it was.
#include "engine/core/core.h"
#include "engine/platform/files.h"
#include "engine/scene_io/content_registry.h"
#include "engine/platform/level_settings.h"
#include "engine/platform/scene_manager.h"
#include "engine/scene_io/level_file.h"
#include "tests/engine/scene_io/test_types.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace dusk {
namespace {

namespace fs = std::filesystem;

// Gives each test a small content folder on disk with a build list and three levels, and a scene
// manager ready to load them. Tests add or overwrite files through write() and then load or check
// them by path.
class LevelLoading : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerTestTypes();
        // Layer names live outside the engine, so they are cleared both before and after each
        // test.
        Layers::reset();
        // The process number and the test's name keep folders apart when several tests run at the
        // same time.
        dir = fs::temp_directory_path() /
              ("dusk_levels_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "levels");
        // Hall names layer 13 and has a navigation section. These are the traces by which later
        // tests tell whether its settings are still in force.
        write("levels/hall.json", R"({"settings": {"layers": {"13": "Ghost"}, "navigation": {"cell": 0.3}},
          "objects": [{"name": "Hall", "layer": "Ghost", "components": [{"type": "Lamp"}]}]})");
        write("levels/cellar.json", R"({"objects": [{"name": "Cellar"}]})");
        // The fault comes after a settings block that is valid in itself. If settings were applied
        // while reading, layer 14 would be named 'Bat' even though the level fails.
        write("levels/broken.json", R"({"settings": {"layers": {"14": "Bat"}}, "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
        // The order gives the indices: Hall is 0 and Cellar is 1. The files are named relative to
        // the folder of the list.
        write("scenes.json", R"([{"name": "Hall", "file": "levels/hall.json"}, {"name": "Cellar", "file": "levels/cellar.json"}])");
        scenes = &engine.system<SceneManager>();
        // The scene manager gets its way of reading level files from here, so this must come
        // before the first load.
        installLevelReader(*scenes);
        scenes->loadBuildList(dir / "scenes.json");
    }
    void TearDown() override {
        fs::remove_all(dir);
        Layers::reset();
    }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // function, not the test that called it.
        ASSERT_TRUE(files::writeText(dir / name, text));
    }

    // Members are built in this order and destroyed in reverse, so the log is there before the
    // engine and still there when the engine goes.
    LogCapture log;
    fs::path dir;
    Engine engine;
    // Points at a system that belongs to the engine; null until SetUp has run.
    SceneManager* scenes = nullptr;
};

TEST_F(LevelLoading, ScenesLoadByNameAndIndexFromTheBuildList) {
    // loadNow is complete when it returns, so its result can be checked without a step.
    ASSERT_TRUE(scenes->loadNow("Hall"));
    EXPECT_NE(engine.findByPath("Hall"), nullptr);
    EXPECT_EQ(scenes->activeSceneName(), "Hall");
    scenes->LoadScene(1);
    // A load asked for with LoadScene is checked after a step, unlike one made with loadNow.
    engine.step(0.02);
    // The new scene replaces the old one, so Hall's objects must be gone and not merely joined by
    // Cellar's.
    EXPECT_EQ(engine.findByPath("Hall"), nullptr);
    EXPECT_NE(engine.findByPath("Cellar"), nullptr);
    EXPECT_EQ(scenes->activeSceneIndex(), 1);
    // The level's settings go with it.
    EXPECT_EQ(engine.system<LevelSettings>().section("navigation"), nullptr);
}

TEST_F(LevelLoading, ABadLevelChangesNothing) {
    ASSERT_TRUE(scenes->loadNow("Hall"));
    // The level written out as text serves as a snapshot: comparing it later covers names,
    // components and fields in one go.
    std::string before = writeLevel(engine);
    size_t objects = engine.objectCount();

    // The file is not in the build list, so it is given by its full path, which loadNow also
    // takes.
    EXPECT_FALSE(scenes->loadNow((dir / "levels/broken.json").string()));
    scenes->LoadSceneAsync((dir / "levels/broken.json").string());
    // The asynchronous load gives no result here, so enough steps are run for it to finish; its
    // failure shows only in the log.
    engine.run(10, 0.02);

    EXPECT_EQ(writeLevel(engine), before);
    EXPECT_EQ(engine.objectCount(), objects);
    EXPECT_EQ(scenes->activeSceneName(), "Hall");
    // Layers and settings are checked separately from the objects, since a load that failed
    // halfway could have replaced them alone. -1 means that no layer has that name.
    EXPECT_EQ(Layers::layerToName(13), "Ghost");
    EXPECT_EQ(Layers::nameToLayer("Bat"), -1);
    ASSERT_NE(engine.system<LevelSettings>().section("navigation"), nullptr);
    auto errors = log.texts(LogLevel::Error);
    // One error for each attempt, so the direct and the asynchronous load each report the fault
    // once.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], (dir / "levels/broken.json").string() +
                             ":1:91: X: unknown component type 'Nope'");
}

TEST_F(LevelLoading, LevelsCanBeSavedAndLoadedAgain) {
    ASSERT_TRUE(scenes->loadNow("Hall"));
    std::string before = writeLevel(engine);
    ASSERT_TRUE(saveLevel(engine, dir / "levels/saved.json"));
    // Another level is loaded in between, so the final match cannot come from Hall objects that
    // were simply never removed.
    ASSERT_TRUE(scenes->loadNow("Cellar"));
    ASSERT_TRUE(scenes->loadNow((dir / "levels/saved.json").string()));
    EXPECT_EQ(writeLevel(engine), before);
    // A written level must pass the same check as one written by hand.
    EXPECT_TRUE(checkLevelFile(dir / "levels/saved.json").empty());
}

TEST_F(LevelLoading, TemplateFilesAreShared) {
    // Templates are not placed by themselves: they become children of an object named [Templates],
    // where levels can refer to them by path.
    write("levels/props.json", R"({"templates": [{"name": "Candle", "components": [{"type": "Lamp", "fields": {"on": true}}]}]})");
    // The include is found relative to the including file. The reference to Candle can be resolved
    // only because the included templates join the level before its references are looked up.
    write("levels/attic.json", R"({"include": ["props.json"], "objects": [
        {"name": "Attic", "components": [{"type": "Probe", "fields": {"partner": "[Templates]/Candle"}}]}]})");
    ASSERT_TRUE(scenes->loadNow((dir / "levels/attic.json").string()));
    GameObject* candle = engine.findByPath("[Templates]/Candle");
    ASSERT_NE(candle, nullptr);
    EXPECT_EQ(engine.findByPath("Attic")->getComponent<test::Probe>()->partner.get(), candle);
    // A fault inside a template file names that file.
    write("levels/props.json", R"({"templates": [{"name": "Candle", "components": [{"type": "Lamp", "fields": {"on": 2}}]}]})");
    // Checking reads the files again from disk, so it sees the version of props.json just written,
    // while the level loaded above keeps its objects.
    auto issues = checkLevelFile(dir / "levels/attic.json");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].text(), (dir / "levels/props.json").string() +
                                    ":1:84: [Templates]/Candle: Lamp.on: expected true or false, got a whole number");
}

// A placed template is a tree kept in its own file, made under the placing object's name
// with that object's keys and overrides laid over it; each placement is its own copy.
TEST_F(LevelLoading, PlacedTemplatesAreCopiesWithTheirOverrides) {
    // A path that starts with "./" is taken from the object that holds it. The same "./Arm" gives
    // the object for partner and its Lamp component for lamp, depending on the type of the field.
    write("levels/shared/rig.json", R"({"templates": [{"name": "Spark"}], "object":
        {"name": "Rig", "tag": "Rig", "transform": {"position": [1, 2, 3]},
         "components": [{"type": "Probe", "fields": {"partner": "./Arm", "lamp": "./Arm", "count": 7}}],
         "children": [{"name": "Arm", "components": [{"type": "Lamp", "fields": {"intensity": 2}}]}]}})");
    // A template may place another one and override parts of it. "rig.json" is looked up next to
    // pair.json, not next to the level that places the pair.
    write("levels/shared/pair.json", R"({"object": {"name": "Pair", "children": [
        {"name": "Inner", "template": "rig.json", "overrides": [{"target": "Arm", "component": "Lamp", "fields": {"on": true}}]}]}})");
    // Left takes the rig as it is. Right changes or adds something of each kind: its own position
    // and active state, a component, a child and three overrides. "Arm" and "./Arm" name the same
    // child, whereas the value "Left" is an ordinary path from the top of the level. The last
    // entry has no name and so gets the template's, Pair.
    write("levels/yard.json", R"({"objects": [
        {"name": "Left", "template": "shared/rig.json"},
        {"name": "Right", "template": "shared/rig.json", "transform": {"position": [5, 0, 0]}, "active": false,
         "components": [{"type": "Lamp"}],
         "children": [{"name": "Extra"}],
         "overrides": [
           {"target": "Arm", "component": "Lamp", "fields": {"intensity": 3}},
           {"target": "./Arm", "component": "Lamp", "fields": {"on": true}, "tag": "Lit"},
           {"target": ".", "component": "Probe", "fields": {"partner": "Left"}}]},
        {"template": "shared/pair.json"}]})");
    // The captured log is printed on failure, as it holds the reason why the level was refused.
    ASSERT_TRUE(scenes->loadNow((dir / "levels/yard.json").string())) << ::testing::PrintToString(log.texts());
    GameObject* left = engine.findByPath("Left");
    GameObject* right = engine.findByPath("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->tag(), "Rig");
    EXPECT_EQ(left->transform().localPosition(), glm::vec3(1, 2, 3));
    // Relative paths inside the template stay inside each copy.
    auto* leftProbe = left->getComponent<test::Probe>();
    // Were the path resolved from the top of the level, or once for all copies, Left and Right
    // could not each have an arm of their own here.
    EXPECT_EQ(leftProbe->partner.get(), engine.findByPath("Left/Arm"));
    EXPECT_EQ(leftProbe->count, 7);
    EXPECT_EQ(engine.findByPath("Left/Arm")->getComponent<test::Lamp>()->intensity, 2.0f);
    // Neither the template nor Left sets "on", so this is the value a new Lamp starts with.
    EXPECT_FALSE(engine.findByPath("Left/Arm")->getComponent<test::Lamp>()->on);
    // The placing object's own keys, then the overrides in order; fields not named keep the template's.
    EXPECT_EQ(right->transform().localPosition(), glm::vec3(5, 0, 0));
    EXPECT_FALSE(right->activeSelf());
    // Components and children listed by the placing object are added to the template's: Right
    // keeps its Probe and Arm and gains a Lamp and Extra.
    EXPECT_NE(right->getComponent<test::Lamp>(), nullptr);
    EXPECT_NE(engine.findByPath("Right/Extra"), nullptr);
    GameObject* rightArm = engine.findByPath("Right/Arm");
    // Two overrides meet on the same Lamp. The second sets only "on" and a tag, so the intensity
    // of 3 from the first survives it.
    EXPECT_EQ(rightArm->getComponent<test::Lamp>()->intensity, 3.0f);
    EXPECT_TRUE(rightArm->getComponent<test::Lamp>()->on);
    EXPECT_EQ(rightArm->tag(), "Lit");
    auto* rightProbe = right->getComponent<test::Probe>();
    EXPECT_EQ(rightProbe->partner.get(), left);
    // Only partner was overridden. The lamp field still comes from the template and must point
    // into Right's own copy, not to Left's arm.
    EXPECT_EQ(rightProbe->lamp.get(), rightArm->getComponent<test::Lamp>());
    EXPECT_EQ(rightProbe->count, 7);
    // A template placed inside a template, under the template's own name when none is given.
    EXPECT_TRUE(engine.findByPath("Pair/Inner/Arm")->getComponent<test::Lamp>()->on);
    // The file's templates join the level once however often it is placed.
    GameObject* holder = engine.findByPath("[Templates]");
    ASSERT_NE(holder, nullptr);
    // rig.json is placed three times, as Left, Right and Pair/Inner, yet Spark appears once.
    EXPECT_EQ(holder->transform().childCount(), 1u);
}

// A field set again by an override is never read from the template: the template may name
// a path that only its usual level has.
TEST_F(LevelLoading, AnOverriddenFieldIsNotCheckedInTheTemplate) {
    // No level in this test has House/Waypoints, so merely looking that path up would be an error.
    write("levels/shared/usual.json", R"({"object": {"name": "U", "components": [
        {"type": "Probe", "fields": {"partner": "House/Waypoints", "count": 4}}]}})");
    write("levels/yard.json", R"({"objects": [{"name": "Gate"}, {"name": "U", "template": "shared/usual.json",
        "overrides": [{"target": ".", "component": "Probe", "fields": {"partner": "Gate"}}]}]})");
    ASSERT_TRUE(scenes->loadNow((dir / "levels/yard.json").string())) << ::testing::PrintToString(log.texts());
    auto* probe = engine.findByPath("U")->getComponent<test::Probe>();
    EXPECT_EQ(probe->partner.get(), engine.findByPath("Gate"));
    // The override replaces one field and not the whole component, so count still comes from the
    // template.
    EXPECT_EQ(probe->count, 4);
    // The counterpart: without the override the template's own path is used, and the same file now
    // fails the check.
    write("levels/yard.json", R"({"objects": [{"name": "U", "template": "shared/usual.json"}]})");
    auto issues = checkLevelFile(dir / "levels/yard.json");
    ASSERT_EQ(issues.size(), 1u);
    // Only the part from the object path on is compared; file and position are left out.
    EXPECT_NE(issues[0].text().find("U: Probe.partner: 'House/Waypoints': no object named 'House'"), std::string::npos)
        << issues[0].text();
}

// One faulty placement and the message expected for it. The folder differs from run to run, so the
// message leaves out the file names that the test has to add.
struct BadPlacement {
    const char* name;
    const char* level;
    const char* message;  // after the level file's name
};

TEST_F(LevelLoading, BadPlacementsNameTheFilePositionAndPath) {
    // The root has one Probe and one Lamp, and Arm has only a Lamp. The cases below rely on
    // exactly this set.
    write("levels/shared/rig.json", R"({"object": {"name": "Rig", "components": [{"type": "Probe"}, {"type": "Lamp"}],
        "children": [{"name": "Arm", "components": [{"type": "Lamp"}]}]}})");
    // Places itself through a child, so reading it naively would never end.
    write("levels/shared/loop.json", R"({"object": {"name": "Loop", "children": [{"name": "Again", "template": "loop.json"}]}})");
    // Holds templates to share but no "object", so there is nothing in it to place.
    write("levels/shared/props.json", R"({"templates": [{"name": "Candle"}]})");
    // Most faults are reported at the word to change in the level file: the target, the component,
    // a key or a value. The object path goes as deep as the target was found, so an unknown target
    // is reported under R and a bad field under R/Arm. Numbers in brackets count from 0: Lamp[1]
    // asks for a second Lamp, and the rig's root has only one.
    const BadPlacement cases[] = {
        {"NoSuchTarget", R"({"objects": [{"name": "R", "template": "shared/rig.json", "overrides": [{"target": "Amr", "active": false}]}]})",
         ":1:84: R: override: no object 'Amr' under R (did you mean 'Arm'?)"},
        {"TargetOutside", R"({"objects": [{"name": "R", "template": "shared/rig.json", "overrides": [{"target": "../X"}]}]})",
         ":1:84: R: override: '../X': a target lies inside the placed template (\".\" or a path such as \"Arms/Holder\")"},
        {"NoSuchComponent", R"({"objects": [{"name": "R", "template": "shared/rig.json", "overrides": [{"target": "Arm", "component": "Probe", "fields": {}}]}]})",
         ":1:104: R/Arm: override: R/Arm has no Probe; it has Lamp"},
        {"SecondOfAKind", R"({"objects": [{"name": "R", "template": "shared/rig.json", "overrides": [{"target": ".", "component": "Lamp[1]", "fields": {}}]}]})",
         ":1:102: R: override: R has no Lamp[1]; it has Probe, Lamp"},
        {"UnknownField", R"({"objects": [{"name": "R", "template": "shared/rig.json", "overrides": [{"target": "Arm", "component": "Lamp", "fields": {"glow": 1}}]}]})",
         ":1:123: R/Arm: Lamp: Lamp has no field 'glow'; its fields are enabled, on, intensity"},
        {"WrongKind", R"({"objects": [{"name": "R", "template": "shared/rig.json", "overrides": [{"target": "Arm", "component": "Lamp", "fields": {"on": 1}}]}]})",
         ":1:129: R/Arm: Lamp.on: expected true or false, got a whole number"},
        {"DanglingReference", R"({"objects": [{"name": "R", "template": "shared/rig.json", "overrides": [{"target": ".", "component": "Probe", "fields": {"partner": "Nobody"}}]}]})",
         ":1:133: R: Probe.partner: 'Nobody': no object named 'Nobody' at the top of the level"},
        {"FieldsWithoutComponent", R"({"objects": [{"name": "R", "template": "shared/rig.json", "overrides": [{"target": "Arm", "fields": {"on": true}}]}]})",
         ":1:91: R/Arm: override: \"fields\" need the \"component\" they are set on"},
        {"UnknownOverrideKey", R"({"objects": [{"name": "R", "template": "shared/rig.json", "overrides": [{"target": "Arm", "enabled": false}]}]})",
         ":1:91: R/Arm: an override has no key 'enabled'; it has target, component, fields, tag, layer, active, transform, components, children"},
        {"OverridesWithoutTemplate", R"({"objects": [{"name": "R", "overrides": []}]})",
         ":1:28: R: overrides belong to an object that places a \"template\""},
        {"NoSuchFile", R"({"objects": [{"name": "R", "template": "shared/rgi.json"}]})",
         ":1:40: cannot read the template file " },
        {"NothingToPlace", R"({"objects": [{"name": "R", "template": "shared/props.json"}]})",
         ":1:40: template: " },
        {"PlacesItself", R"({"objects": [{"name": "R", "template": "shared/loop.json"}]})",
         "" },
    };
    for (const BadPlacement& c : cases) {
        // All cases run in one test, so the trace is what tells them apart when one fails.
        SCOPED_TRACE(c.name);
        // The same file is overwritten for each case, which works because checkLevelFile reads it
        // anew.
        write("levels/bad.json", c.level);
        auto issues = checkLevelFile(dir / "levels/bad.json");
        ASSERT_EQ(issues.size(), 1u);
        std::string text = issues[0].text();
        if (std::string(c.name) == "PlacesItself") {
            // The fault lies in the template, so its file and position are named, while the path
            // starts at R, the object in the level that led there.
            EXPECT_EQ(text, (dir / "levels/shared/loop.json").string() + ":1:72: R: template: loop.json places itself");
        } else if (std::string(c.name) == "NoSuchFile") {
            // The message ends with the full path of the file that was looked for, which shows how
            // the relative name was resolved.
            EXPECT_EQ(text, (dir / "levels/bad.json").string() + c.message + (dir / "levels/shared/rgi.json").string());
        } else if (std::string(c.name) == "NothingToPlace") {
            EXPECT_EQ(text, (dir / "levels/bad.json").string() + c.message + (dir / "levels/shared/props.json").string() +
                                " has no \"object\" to place");
        } else {
            EXPECT_EQ(text, (dir / "levels/bad.json").string() + c.message);
        }
    }
    // A file that is placed is checked through the levels that place it, not as a level.
    EXPECT_TRUE(isPlacedTemplateFile(dir / "levels/shared/rig.json"));
    // What makes a file a placed template is its "object". A file with only templates is not one,
    // and neither is a level.
    EXPECT_FALSE(isPlacedTemplateFile(dir / "levels/shared/props.json"));
    EXPECT_FALSE(isPlacedTemplateFile(dir / "levels/hall.json"));
}

TEST_F(LevelLoading, TheContentRegistryNamesAssetFiles) {
    // The content does not matter here: the registry checks that the file exists and does not read
    // it.
    write("creak.clip", "any bytes");
    // Split over several lines so that the expected position, 3:13, shows the line being counted
    // as well: it is where "gone.clip" begins.
    write("assets.json", "{\n  \"TestClip\": {\"creak2\": \"creak.clip\",\n    \"gone\": \"gone.clip\"}\n}");
    auto issues = loadContentRegistry(dir / "assets.json");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].text(), (dir / "assets.json").string() + ":3:13: TestClip 'gone': no file " +
                                    (dir / "gone.clip").string());
    // One bad entry does not spoil the others: creak2 is registered even though the same file has
    // an issue.
    EXPECT_TRUE(Assets::instance().has("TestClip", "creak2"));
    EXPECT_FALSE(Assets::instance().has("TestClip", "gone"));
    // Named but unreadable (no reader for the kind): the level that uses it does not load.
    auto bad = checkLevelFile(dir / "levels/hall.json");
    // Hall uses no clip, so a registered asset that cannot be read does not affect it.
    EXPECT_TRUE(bad.empty());
    write("levels/clip.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"clip": "creak2"}}]}]})");
    bad = checkLevelFile(dir / "levels/clip.json");
    ASSERT_EQ(bad.size(), 1u);
    // The fault surfaces where the clip is used: the position is that of the field's value in the
    // level, and the asset's file is named in brackets.
    EXPECT_EQ(bad[0].text(), (dir / "levels/clip.json").string() + ":1:80: A: Probe.clip: no reader for TestClip files (" +
                                 (dir / "creak.clip").string() + ")");
}

}  // namespace
}  // namespace dusk
