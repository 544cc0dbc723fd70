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

class LevelLoading : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerTestTypes();
        Layers::reset();
        dir = fs::temp_directory_path() /
              ("dusk_levels_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "levels");
        write("levels/hall.json", R"({"settings": {"layers": {"13": "Ghost"}, "navigation": {"cell": 0.3}},
          "objects": [{"name": "Hall", "layer": "Ghost", "components": [{"type": "Lamp"}]}]})");
        write("levels/cellar.json", R"({"objects": [{"name": "Cellar"}]})");
        write("levels/broken.json", R"({"settings": {"layers": {"14": "Bat"}}, "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
        write("scenes.json", R"([{"name": "Hall", "file": "levels/hall.json"}, {"name": "Cellar", "file": "levels/cellar.json"}])");
        scenes = &engine.system<SceneManager>();
        installLevelReader(*scenes);
        scenes->loadBuildList(dir / "scenes.json");
    }
    void TearDown() override {
        fs::remove_all(dir);
        Layers::reset();
    }
    void write(const std::string& name, const std::string& text) { ASSERT_TRUE(files::writeText(dir / name, text)); }

    LogCapture log;
    fs::path dir;
    Engine engine;
    SceneManager* scenes = nullptr;
};

TEST_F(LevelLoading, ScenesLoadByNameAndIndexFromTheBuildList) {
    ASSERT_TRUE(scenes->loadNow("Hall"));
    EXPECT_NE(engine.findByPath("Hall"), nullptr);
    EXPECT_EQ(scenes->activeSceneName(), "Hall");
    scenes->LoadScene(1);
    engine.step(0.02);
    EXPECT_EQ(engine.findByPath("Hall"), nullptr);
    EXPECT_NE(engine.findByPath("Cellar"), nullptr);
    EXPECT_EQ(scenes->activeSceneIndex(), 1);
    // The level's settings go with it.
    EXPECT_EQ(engine.system<LevelSettings>().section("navigation"), nullptr);
}

TEST_F(LevelLoading, ABadLevelChangesNothing) {
    ASSERT_TRUE(scenes->loadNow("Hall"));
    std::string before = writeLevel(engine);
    size_t objects = engine.objectCount();

    EXPECT_FALSE(scenes->loadNow((dir / "levels/broken.json").string()));
    scenes->LoadSceneAsync((dir / "levels/broken.json").string());
    engine.run(10, 0.02);

    EXPECT_EQ(writeLevel(engine), before);
    EXPECT_EQ(engine.objectCount(), objects);
    EXPECT_EQ(scenes->activeSceneName(), "Hall");
    EXPECT_EQ(Layers::layerToName(13), "Ghost");
    EXPECT_EQ(Layers::nameToLayer("Bat"), -1);
    ASSERT_NE(engine.system<LevelSettings>().section("navigation"), nullptr);
    auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], (dir / "levels/broken.json").string() +
                             ":1:91: X: unknown component type 'Nope'");
}

TEST_F(LevelLoading, LevelsCanBeSavedAndLoadedAgain) {
    ASSERT_TRUE(scenes->loadNow("Hall"));
    std::string before = writeLevel(engine);
    ASSERT_TRUE(saveLevel(engine, dir / "levels/saved.json"));
    ASSERT_TRUE(scenes->loadNow("Cellar"));
    ASSERT_TRUE(scenes->loadNow((dir / "levels/saved.json").string()));
    EXPECT_EQ(writeLevel(engine), before);
    EXPECT_TRUE(checkLevelFile(dir / "levels/saved.json").empty());
}

TEST_F(LevelLoading, TemplateFilesAreShared) {
    write("levels/props.json", R"({"templates": [{"name": "Candle", "components": [{"type": "Lamp", "fields": {"on": true}}]}]})");
    write("levels/attic.json", R"({"include": ["props.json"], "objects": [
        {"name": "Attic", "components": [{"type": "Probe", "fields": {"partner": "[Templates]/Candle"}}]}]})");
    ASSERT_TRUE(scenes->loadNow((dir / "levels/attic.json").string()));
    GameObject* candle = engine.findByPath("[Templates]/Candle");
    ASSERT_NE(candle, nullptr);
    EXPECT_EQ(engine.findByPath("Attic")->getComponent<test::Probe>()->partner.get(), candle);
    // A fault inside a template file names that file.
    write("levels/props.json", R"({"templates": [{"name": "Candle", "components": [{"type": "Lamp", "fields": {"on": 2}}]}]})");
    auto issues = checkLevelFile(dir / "levels/attic.json");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].text(), (dir / "levels/props.json").string() +
                                    ":1:84: [Templates]/Candle: Lamp.on: expected true or false, got a whole number");
}

TEST_F(LevelLoading, TheContentRegistryNamesAssetFiles) {
    write("creak.clip", "any bytes");
    write("assets.json", "{\n  \"TestClip\": {\"creak2\": \"creak.clip\",\n    \"gone\": \"gone.clip\"}\n}");
    auto issues = loadContentRegistry(dir / "assets.json");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].text(), (dir / "assets.json").string() + ":3:13: TestClip 'gone': no file " +
                                    (dir / "gone.clip").string());
    EXPECT_TRUE(Assets::instance().has("TestClip", "creak2"));
    EXPECT_FALSE(Assets::instance().has("TestClip", "gone"));
    // Named but unreadable (no reader for the kind): the level that uses it does not load.
    auto bad = checkLevelFile(dir / "levels/hall.json");
    EXPECT_TRUE(bad.empty());
    write("levels/clip.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"clip": "creak2"}}]}]})");
    bad = checkLevelFile(dir / "levels/clip.json");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].text(), (dir / "levels/clip.json").string() + ":1:80: A: Probe.clip: no reader for TestClip files (" +
                                 (dir / "creak.clip").string() + ")");
}

}  // namespace
}  // namespace dusk
