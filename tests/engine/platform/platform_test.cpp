/*
 * Exercises the platform services around the engine: stored preferences, file helpers, scene
 * loading, the clock, analytics and the Java bridge. Tests that touch the disk work in a temporary
 * folder of their own, and reopening a store on the same file plays the part of the next run.
 * Failures are provoked with damaged content or with folders placed where a file should go, and
 * the captured log shows that each is told the right number of times. Scene requests and posted
 * Java messages take effect only when the engine steps, so those tests check the state before and
 * after a step.
 */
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

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

using namespace dusk;
namespace fs = std::filesystem;

namespace {

// Declared first in a test, it is destroyed last, so the folder is still there when stores
// declared after it are destroyed.
struct TempDir {
    fs::path path;
    TempDir() {
        // A writable array, because mkdtemp fills in the X characters in place.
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
        // A value of another type counts as absent: the caller's default comes back, not 2
        // converted to 2.0.
        EXPECT_EQ(p.GetFloat("level", -1.0f), -1.0f);  // an int is no float
    }
    // The first store is gone and Save was never called by the test, so the values must have
    // reached the file by the time it was destroyed.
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
    // JSON cut short, a list in place of an object, a nested object as a value, and bytes that are
    // no JSON at all. Each makes the whole file count as damaged, not just one entry.
    for (const char* damaged : {"{\"level\": 3,", "[1, 2]", "{\"level\": {\"deep\": 1}}", "\x01\x02garbage"}) {
        files::writeText(file, damaged);
        LogCapture log;
        PreferenceStore p(file);
        EXPECT_FALSE(p.HasKey("level")) << damaged;
        EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u) << damaged;
        // The copy must match byte for byte. Its name is the same in each round, so an older copy
        // has to give way to the newer one.
        EXPECT_EQ(files::readText(fs::path(file.string() + ".damaged")), std::string(damaged));
    }
}

// Numbers the store cannot hold are refused on the way in, in the file and through the
// setters; the other entries always survive, and every value comes back as it went in.
TEST(PreferenceStore, NumbersOutOfRangeCostOnlyTheirOwnEntry) {
    TempDir dir;
    auto file = dir.path / "prefs.json";
    // The two long integers do not fit 32 bits, and 1e39 is past the largest float, about 3.4e38.
    // "max" and "min" sit exactly on the limits of int and must be accepted.
    files::writeText(file, R"({"big": 99999999999, "low": -99999999999, "huge": 1e39, "gone": null,
                              "level": 2, "max": 2147483647, "min": -2147483648, "volume": 0.5, "GameConfig": "G"})");
    {
        LogCapture log;
        PreferenceStore p(file);
        EXPECT_EQ(log.texts(LogLevel::Warning).size(), 4u);
        for (const char* refused : {"big", "low", "huge", "gone"}) EXPECT_FALSE(p.HasKey(refused)) << refused;
        EXPECT_EQ(p.GetInt("level"), 2);
        EXPECT_EQ(p.GetInt("max"), 2147483647);
        EXPECT_EQ(p.GetInt("min"), -2147483648);
        EXPECT_EQ(p.GetString("GameConfig"), "G");
        // Refused entries do not make the file damaged, so no copy is set aside.
        EXPECT_FALSE(files::exists(fs::path(file.string() + ".damaged")));
        // A refused set leaves the earlier value in place: 0.5 is still there in the next run.
        p.SetFloat("volume", std::numeric_limits<float>::infinity());
        p.SetFloat("nan", std::nanf(""));
        // The smallest normal and the largest float show that the decimal text in the file brings
        // back exactly the same value.
        p.SetFloat("tiny", std::numeric_limits<float>::min());
        p.SetFloat("most", std::numeric_limits<float>::max());
        // Four from reading the file and one each for infinity and NaN.
        EXPECT_EQ(log.texts(LogLevel::Warning).size(), 6u);
    }
    LogCapture log;
    PreferenceStore again(file);
    // No warnings on the second read, so the refused entries were not written back.
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
    EXPECT_EQ(again.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(again.HasKey("nan"));
    EXPECT_EQ(again.GetFloat("tiny"), std::numeric_limits<float>::min());
    EXPECT_EQ(again.GetFloat("most"), std::numeric_limits<float>::max());
    EXPECT_EQ(again.GetInt("min"), -2147483648);
}

// A damaged file that cannot be copied aside is the only record left: it is never
// overwritten that run, and the store says so once instead of claiming a copy.
TEST(PreferenceStore, ADamagedFileThatCannotBeCopiedAsideIsLeftAlone) {
    TempDir dir;
    auto file = dir.path / "prefs.json";
    files::writeText(file, "{\"level\": 3,");
    fs::create_directory(file.string() + ".damaged");  // the copy cannot be made
    LogCapture log;
    {
        PreferenceStore p(file);
        ASSERT_EQ(log.texts(LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.texts(LogLevel::Warning)[0].find("could not be copied aside"), std::string::npos);
        // The text has 12 characters, so column 13 is the point just past its end, where the
        // parser ran out of input.
        EXPECT_NE(log.texts(LogLevel::Warning)[0].find("line 1, column 13"), std::string::npos);
        // A changed value gives the store something to write, so the refusals below are not merely
        // saves with nothing to do.
        p.SetInt("level", 1);
        EXPECT_FALSE(p.Save());
        EXPECT_FALSE(p.Save());
    }
    // Checked after the block, so destroying the store is covered as well: it must not write
    // either.
    EXPECT_EQ(files::readText(file), std::string("{\"level\": 3,"));
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

// Saves are retried at the end of every frame; a failing one is told once, and again only
// after a save has worked.
TEST(PreferenceStore, AFailingSaveIsToldOnceAndAStrayTemporaryIsCleared) {
    TempDir dir;
    auto folder = dir.path / "data";
    auto file = folder / "prefs.json";
    fs::create_directory(folder);
    files::writeText(fs::path(file.string() + ".tmp"), "half a save");
    PreferenceStore p(file);
    // Opening the store clears what an interrupted save left behind.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    // Saves go through the .tmp name first, so a folder of that name makes them fail while
    // prefs.json itself stays untouched.
    fs::create_directory(file.string() + ".tmp");  // the new file cannot be written
    LogCapture log;
    p.SetInt("level", 1);
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(p.Save());
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
    fs::remove(file.string() + ".tmp");
    // The value set before the failures is still held in memory, so the first save that can work
    // writes it.
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(PreferenceStore(file).GetInt("level"), 1);
}

TEST(PreferenceStore, ASaveCutOffMidWriteLeavesTheOldOrTheNewContent) {
    TempDir dir;
    auto file = dir.path / "prefs.json";
    // Large enough that writing takes a noticeable time, which gives the kill a chance to land in
    // the middle of a save.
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
            // The child never leaves this loop and ends only by SIGKILL, so its destructors do not
            // run. Otherwise its copy of the TempDir would delete the folder the parent is still
            // using.
            for (int i = 0;; ++i) {
                p.SetString("blob", (i % 2 ? "old" : "new") + big);
                p.Save();
            }
        }
        // Between 2 and about 22 milliseconds, to spread the kills over different points of a
        // save. The fixed seed repeats the same delays in each run.
        usleep(2000 + rng() % 20000);
        kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is read, and leaves no zombie
        // process.
        waitpid(child, nullptr, 0);
        LogCapture log;
        PreferenceStore p(file);
        std::string v = p.GetString("blob");
        EXPECT_TRUE(v == "old" + big || v == "new" + big) << "round " << round;
        // An interrupted save must also go unmentioned: the file was never damaged, so there is
        // nothing to warn of.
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
    // A missing file gives an empty optional, which keeps it apart from a file with no text in it.
    EXPECT_FALSE(files::readText(f).has_value());
}

// Two scenes, each built in code by a function that makes one object, so finding that object tells
// which scene is loaded. The members are built in the order written: the log is there before the
// engine and outlives it, and the scene manager reference needs the engine to exist.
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
    // loadNow switches at once, unlike LoadScene below, which only files a request for the end of
    // the next step.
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
    // More steps than the load needs, to show that progress never falls and then holds at 0.9 for
    // as long as activation is not allowed.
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
    // One error for each request: the unknown name, the index past the list and the background
    // load.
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
        // Scenes are counted from 0, so "scene 1" is the second entry, whose file is a number and
        // not a path.
        EXPECT_NE(std::string(e.what()).find("scenes.json: scene 1"), std::string::npos) << e.what();
    }
    files::writeText(f, "[{\"name\": \"menu\",\n  \"weight\": 1e999}]");
    try {
        scenes.loadBuildList(f);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("scenes.json:2:13: number overflow parsing '1e999'"), std::string::npos)
            << e.what();
    }
    files::writeText(f, R"([{"name": "menu", "file": "levels/menu.json"}])");
    scenes.loadBuildList(f);
    ASSERT_NE(scenes.byIndex(0), nullptr);
    // A relative file is taken from the folder of the build list, not from the working directory.
    EXPECT_EQ(scenes.byIndex(0)->file, dir.path / "levels/menu.json");
}

TEST(Clock, SetTimeAdvancesWithTheEngine) {
    Engine engine;
    Clock& clock = engine.system<Clock>();
    auto t = Clock::parse("2026-12-22T22:00:00Z");
    ASSERT_TRUE(t.has_value());
    clock.set(*t);
    engine.run(50, 0.02);
    // 50 steps of 0.02 make one second, so a clock that has been set runs on engine time.
    EXPECT_NEAR(clock.now() - *t, 1.0, 1e-6);
    EXPECT_EQ(Clock::format(*t), "2026-12-22T22:00:00Z");
    EXPECT_FALSE(Clock::parse("yesterday").has_value());
}

TEST(Analytics, EventsGoToTheLogAndTheEventsFile) {
    TempDir dir;
    // Set before the engine is made, so that events.log goes into the temporary folder.
    Application::setPersistentDataPath(dir.path);
    Engine engine;
    LogCapture log;
    engine.system<Analytics>().CustomEvent("LevelWinhouse");
    EXPECT_TRUE(log.contains("Analytics: LevelWinhouse"));
    // Read without a step in between: the event has to be in the file as soon as the call returns.
    auto text = files::readText(dir.path / "events.log");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("LevelWinhouse"), std::string::npos);
}

}  // namespace

namespace {

// Receives messages from the Java side and keeps their arguments in order of arrival.
class Bridged : public dusk::Component {
    DUSK_COMPONENT(Bridged)
public:
    std::vector<std::string> got;
    void AdSuccessCallBack(const std::string& s) { got.push_back(s); }
};
// Messages name their method as text, so it has to be registered under that name to be found.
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
    // Posting only queues the message; the handler runs in the step that follows.
    EXPECT_TRUE(target->got.empty());
    engine.step(0.02);
    EXPECT_EQ(target->got, (std::vector<std::string>{"1"}));
    // The one warning is for the message to "Nobody", an object that does not exist. It must not
    // keep the other message from arriving.
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

}  // namespace
