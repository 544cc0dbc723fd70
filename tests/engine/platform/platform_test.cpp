#include "engine/core/engine.h"
#include "engine/platform/analytics.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/java_bridge.h"
#include "engine/core/reflect.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scene_manager.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

using namespace dusk;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/dusk-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(PreferenceStore, KeepsTypedValuesAcrossRuns) {
    TempDir dir;
    auto file = dir.path / "prefs.json";
    {
        PreferenceStore p(file);
        EXPECT_FALSE(p.HasKey("level"));
        p.SetInt("level", 2);
        p.SetFloat("volume", 0.25f);
        p.SetString("GameConfig", "GameConfig");
        p.SetString("chacater", "怪物");
        EXPECT_EQ(p.GetFloat("level", -1.0f), -1.0f);  // an int is no float
    }
    PreferenceStore p(file);
    EXPECT_EQ(p.GetInt("level"), 2);
    EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.25f);
    EXPECT_EQ(p.GetString("GameConfig"), "GameConfig");
    EXPECT_EQ(p.GetString("chacater"), "怪物");
    EXPECT_EQ(p.GetString("missing", "dflt"), "dflt");
    p.DeleteAll();
    p.Save();
    EXPECT_FALSE(PreferenceStore(file).HasKey("level"));
}

TEST(PreferenceStore, ADamagedFileGivesOneWarningAndAnEmptyStoreAndIsKept) {
    TempDir dir;
    auto file = dir.path / "prefs.json";
    for (const char* damaged : {"{\"level\": 3,", "[1, 2]", "{\"level\": {\"deep\": 1}}", "\x01\x02garbage"}) {
        files::writeText(file, damaged);
        LogCapture log;
        PreferenceStore p(file);
        EXPECT_FALSE(p.HasKey("level")) << damaged;
        EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u) << damaged;
        EXPECT_EQ(files::readText(fs::path(file.string() + ".damaged")), std::string(damaged));
    }
}

TEST(PreferenceStore, ASaveCutOffMidWriteLeavesTheOldOrTheNewContent) {
    TempDir dir;
    auto file = dir.path / "prefs.json";
    const std::string big(200000, 'x');
    {
        PreferenceStore p(file);
        p.SetString("blob", "old" + big);
    }
    std::mt19937 rng(1);
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferenceStore p(file);
            for (int i = 0;; ++i) {
                p.SetString("blob", (i % 2 ? "old" : "new") + big);
                p.Save();
            }
        }
        usleep(2000 + rng() % 20000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        LogCapture log;
        PreferenceStore p(file);
        std::string v = p.GetString("blob");
        EXPECT_TRUE(v == "old" + big || v == "new" + big) << "round " << round;
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST(Files, BasicOperations) {
    TempDir dir;
    auto data = dir.path / "Data";
    EXPECT_FALSE(files::directoryExists(data));
    EXPECT_TRUE(files::createDirectory(data));
    auto f = data / "GameConfig.cfg";
    EXPECT_FALSE(files::exists(f));
    EXPECT_TRUE(files::writeText(f, "[Game]\nVolume=1\n"));
    EXPECT_TRUE(files::exists(f));
    EXPECT_FALSE(files::exists(data));  // a folder is no file
    EXPECT_TRUE(files::copy(f, data / "copy.cfg"));
    EXPECT_EQ(files::readText(data / "copy.cfg"), std::string("[Game]\nVolume=1\n"));
    EXPECT_TRUE(files::remove(f));
    EXPECT_FALSE(files::readText(f).has_value());
}

struct SceneTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    SceneManager& scenes = engine.system<SceneManager>();
    void SetUp() override {
        scenes.setBuildList({{0, "menu", {}}, {1, "house", {}}});
        scenes.registerBuilder("menu", [](Engine& e) { e.createObject("MenuCanvas"); });
        scenes.registerBuilder("house", [](Engine& e) { e.createObject("GAMEMANAGER"); });
    }
};

TEST_F(SceneTest, LoadsByNameAndIndexAtTheEndOfTheFrameKeepingPersistentObjects) {
    ASSERT_TRUE(scenes.loadNow("menu"));
    auto& keeper = engine.createObject("Music");
    engine.dontDestroyOnLoad(keeper);
    scenes.LoadScene("house");
    EXPECT_NE(engine.find("MenuCanvas"), nullptr);  // not yet
    engine.step(0.02);
    EXPECT_EQ(engine.find("MenuCanvas"), nullptr);
    EXPECT_NE(engine.find("GAMEMANAGER"), nullptr);
    EXPECT_NE(engine.find("Music"), nullptr);
    EXPECT_EQ(scenes.activeSceneName(), "house");
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    scenes.LoadScene(0);
    engine.step(0.02);
    EXPECT_EQ(scenes.activeSceneName(), "menu");
}

TEST_F(SceneTest, BackgroundLoadWaitsAtNinetyPercentWhileActivationIsHeld) {
    scenes.loadNow("menu");
    auto op = scenes.LoadSceneAsync("house");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    float last = -1.0f;
    for (int i = 0; i < 20; ++i) {
        engine.step(0.02);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes.activeSceneName(), "menu");
    op->allowSceneActivation = true;
    engine.step(0.02);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes.activeSceneName(), "house");
}

TEST_F(SceneTest, UnknownScenesAreRefusedAndChangeNothing) {
    scenes.loadNow("menu");
    scenes.LoadScene("cellar");
    scenes.LoadScene(7);
    EXPECT_EQ(scenes.LoadSceneAsync("cellar"), nullptr);
    engine.step(0.02);
    EXPECT_EQ(scenes.activeSceneName(), "menu");
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 3u);
    EXPECT_NE(engine.find("MenuCanvas"), nullptr);
}

TEST_F(SceneTest, ABadBuildListNamesTheFileAndTheScene) {
    TempDir dir;
    auto f = dir.path / "scenes.json";
    files::writeText(f, R"([{"name": "menu", "file": "levels/menu.json"}, {"file": 3}])");
    try {
        scenes.loadBuildList(f);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("scenes.json: scene 1"), std::string::npos) << e.what();
    }
    files::writeText(f, R"([{"name": "menu", "file": "levels/menu.json"}])");
    scenes.loadBuildList(f);
    ASSERT_NE(scenes.byIndex(0), nullptr);
    EXPECT_EQ(scenes.byIndex(0)->file, dir.path / "levels/menu.json");
}

TEST(Clock, SetTimeAdvancesWithTheEngine) {
    Engine engine;
    Clock& clock = engine.system<Clock>();
    auto t = Clock::parse("2026-12-22T22:00:00Z");
    ASSERT_TRUE(t.has_value());
    clock.set(*t);
    engine.run(50, 0.02);
    EXPECT_NEAR(clock.now() - *t, 1.0, 1e-6);
    EXPECT_EQ(Clock::format(*t), "2026-12-22T22:00:00Z");
    EXPECT_FALSE(Clock::parse("yesterday").has_value());
}

TEST(Analytics, EventsGoToTheLogAndTheEventsFile) {
    TempDir dir;
    Application::setPersistentDataPath(dir.path);
    Engine engine;
    LogCapture log;
    engine.system<Analytics>().CustomEvent("LevelWinhouse");
    EXPECT_TRUE(log.contains("Analytics: LevelWinhouse"));
    auto text = files::readText(dir.path / "events.log");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("LevelWinhouse"), std::string::npos);
}

}  // namespace

namespace {

class Bridged : public dusk::Component {
    DUSK_COMPONENT(Bridged)
public:
    std::vector<std::string> got;
    void AdSuccessCallBack(const std::string& s) { got.push_back(s); }
};
void Bridged::reflect(dusk::Reflector<Bridged>& r) { r.method("AdSuccessCallBack", &Bridged::AdSuccessCallBack); }

TEST(JavaBridge, DesktopSideLogsCallsAndMessagesArriveNextFrame) {
    LogCapture log;
    DesktopJavaBridge bridge;
    JavaRef activity = bridge.staticObjectField(bridge.findClass("com.duskhouse.player.DuskPlayer"), "currentActivity");
    bridge.callVoid(activity, "GameVideo1", std::string("1"));
    bridge.callVoid(activity, "ChaPing", std::nullopt);
    ASSERT_EQ(bridge.calls().size(), 2u);
    EXPECT_EQ(bridge.calls()[0].arg, std::optional<std::string>("1"));
    EXPECT_TRUE(log.contains("Java call: GameVideo1(\"1\")"));

    Engine engine;
    auto* target = engine.createObject("AndroidObj").addComponent<Bridged>();
    auto& messages = engine.system<JavaMessages>();
    messages.post("AndroidObj", "AdSuccessCallBack", "1");
    messages.post("Nobody", "AdSuccessCallBack", "1");
    EXPECT_TRUE(target->got.empty());
    engine.step(0.02);
    EXPECT_EQ(target->got, (std::vector<std::string>{"1"}));
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

}  // namespace
