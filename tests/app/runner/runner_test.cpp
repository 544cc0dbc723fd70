// The headless runner in-process: determinism, dumps, calls and clear failures.
#include "app/runner/game_types.h"
#include "app/runner/runner.h"
#include "engine/core/core.h"
#include "engine/platform/files.h"
#include "tests/engine/scene_io/test_types.h"

#include <gtest/gtest.h>

#include <sstream>
#include <unistd.h>

namespace dusk {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder with a small level, a replay and a data folder, and
// options that point at them. A test adjusts the options or rewrites the files, then calls run,
// which checks the exit code and returns the printed text.
class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        // The game has types of the same names as some test types (a Lamp): registering the
        // game's first lets the test's own take their names for this process.
        registerAllTypes();
        test::registerTestTypes();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("dusk_runner_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "data");
        files::writeText(dir / "room.json", R"({"objects": [
            {"name": "Talker", "components": [{"type": "Chatter"}]},
            {"name": "House", "children": [
              {"name": "Lamp1", "transform": {"position": [1, 2, 3]}, "components": [{"type": "Lamp", "fields": {"intensity": 2}}]}]}]})");
        // E is held from frame 2 until its release at frame 4, and the mouse moves at frame 3, all
        // within the five frames set below.
        files::writeText(dir / "walk.replay", "2 key down E\n3 axis Mouse X 0.25\n4 key up E\n");
        options.level = (dir / "room.json").string();
        options.frames = 5;
        options.seed = 7;
        options.replay = (dir / "walk.replay").string();
        options.dataDir = (dir / "data").string();
        // The seed and this time are fixed, so repeated runs start from the same values.
        options.now = "2026-12-22T22:00:00Z";
        options.contentDir = dir.string();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string run(int expectedCode = 0) {
        std::ostringstream out;
        // An unexpected exit code does not stop the test here, and the output is attached to the
        // failure to show why.
        EXPECT_EQ(runHeadless(options, out), expectedCode) << out.str();
        return out.str();
    }

    fs::path dir;
    RunOptions options;
};

TEST_F(Runner, SameSeedAndReplayGiveTheSameOutput) {
    // A dump with @3 is taken at frame 3; one without a frame is taken at the last frame, here 5.
    options.dumps = {"House/Lamp1", "engine@3"};
    std::string first = run();
    EXPECT_EQ(run(), first);
    EXPECT_NE(first.find("frame 2 random"), std::string::npos);
    // At frame 2 the key is already down but the axis has not moved; the 0.25 shows up only at
    // frame 3.
    EXPECT_NE(first.find(" E held MouseX 0.000000\n"), std::string::npos);
    EXPECT_NE(first.find("frame 3 random"), std::string::npos);
    EXPECT_NE(first.find(" E held MouseX 0.250000\n"), std::string::npos);
    // Guards against output that is equal merely because the seed is ignored.
    options.seed = 8;
    EXPECT_NE(run(), first);
}

TEST_F(Runner, DumpsPrintReflectedFieldsAsOneJsonLine) {
    options.replay.clear();
    options.dumps = {"House/Lamp1:Lamp@2"};
    // The first call names only the object and the second also its component, so both ways of
    // finding a method are used. The level sets intensity to 2 and the dump at frame 2 must show
    // 0.5, so the calls of a frame run before its dumps.
    options.calls = {"House/Lamp1.SwitchOn@1", "House/Lamp1:Lamp.SetIntensity=0.5@2"};
    std::string out = run();
    EXPECT_NE(out.find("{\"dump\": \"House/Lamp1:Lamp\", \"frame\": 2, \"type\": \"Lamp\", \"fields\": "
                       "{\"enabled\": true, \"on\": true, \"intensity\": 0.5}}\n"),
              std::string::npos)
        << out;
}

TEST_F(Runner, ObjectAndEngineDumps) {
    options.replay.clear();
    options.frames = 1;
    // Frame 0 is a valid frame to ask for, and the engine dump without a frame lands on frame 1,
    // the only one run.
    options.dumps = {"House/Lamp1@0", "engine"};
    std::string out = run();
    // The expected text stops after the position, so what follows in the transform is left open.
    EXPECT_NE(out.find("{\"dump\": \"House/Lamp1\", \"frame\": 0, \"name\": \"Lamp1\", \"tag\": \"Untagged\", "
                       "\"layer\": \"Default\", \"active\": true, \"activeInHierarchy\": true, \"transform\": "
                       "{\"position\": [1, 2, 3],"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("{\"dump\": \"engine\", \"frame\": 1, \"cursor\": {\"lockState\": \"None\", \"visible\": true}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"scene\": {\"name\": \"room\""), std::string::npos) << out;
}

// Inspection reads without side effects: dumps of bodies and of the engine at many frames
// leave a tumbling pile exactly where it would have come to rest without them.
TEST_F(Runner, DumpsNeverChangeTheRun) {
    // The floor is 1 thick and centred at y = -0.5, so its top lies at y = 0.
    std::string objects = R"({"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}],
                             "transform": {"position": [0, -0.5, 0]}})";
    // The boxes are 0.5 high and 0.55 apart, with the lowest centre at 0.3, so they start with
    // gaps of 0.05 and fall. The sideways steps of 0, 0.13 and 0.26 in x and 0 or 0.07 in z keep
    // the pile from being a straight column.
    for (int i = 0; i < 12; ++i)
        objects += ", {\"name\": \"Box" + std::to_string(i) + "\", \"transform\": {\"position\": [" +
                   std::to_string(0.13 * (i % 3)) + ", " + std::to_string(0.3 + 0.55 * i) + ", " + std::to_string(0.07 * (i % 2)) +
                   "]}, \"components\": [{\"type\": \"BoxCollider\", \"fields\": {\"size\": [0.5, 0.5, 0.5]}}, "
                   "{\"type\": \"Rigidbody\"}]}";
    files::writeText(dir / "pile.json", "{\"objects\": [" + objects + "]}");
    options.level = (dir / "pile.json").string();
    options.replay.clear();
    options.frames = 150;
    // Only lines for frame 150 are kept, so the extra dumps of the second run do not count as a
    // difference by themselves.
    auto lastLines = [](const std::string& out) {
        std::string kept;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"frame\": 150") != std::string::npos) kept += line + "\n";
        return kept;
    };
    // These have no frame and so print each box's final state in both runs.
    for (int i = 0; i < 12; ++i) options.dumps.push_back("Box" + std::to_string(i));
    const std::string plain = lastLines(run());
    ASSERT_NE(plain.find("Box11"), std::string::npos) << plain;
    // The frames run 0, 7, 14 up to 147, so none of the added dumps falls on frame 150. At frame
    // 7, for example, they read Box7, the engine and the Rigidbody of Box0, since (7 + 5) % 12 is
    // 0.
    for (int f = 0; f < 150; f += 7) {
        options.dumps.push_back("Box" + std::to_string(f % 12) + "@" + std::to_string(f));
        options.dumps.push_back("engine@" + std::to_string(f));
        options.dumps.push_back("Box" + std::to_string((f + 5) % 12) + ":Rigidbody@" + std::to_string(f));
    }
    EXPECT_EQ(lastLines(run()), plain);
}

TEST_F(Runner, ABadLevelIsOneClearLine) {
    files::writeText(dir / "room.json", R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "fields": {"on": 1}}]}]})");
    std::string out = run(1);
    // Column 77 is the value 1 itself, counted from 1, and not the start of its field. Comparing
    // the whole output also proves that nothing else is printed.
    EXPECT_EQ(out, "[error] " + (dir / "room.json").string() + ":1:77: A: Lamp.on: expected true or false, got a whole number\n");
}

// Exit code 1 stands for a request that fails once the run is under way, such as an unknown object
// or method. Exit code 2 stands for one refused as bad input, such as a frame past the end or an
// unreadable replay.
TEST_F(Runner, BadRequestsFailClearly) {
    options.dumps = {"Nobody"};
    std::string out = run(1);
    EXPECT_NE(out.find("[error] --dump Nobody: no object at that path at frame 5\n"), std::string::npos) << out;
    // Each request is cleared before the next is tried, so that the failure seen belongs to one
    // cause.
    options.dumps.clear();
    options.calls = {"House/Lamp1.Explode@1"};
    out = run(1);
    EXPECT_NE(out.find("[error] --call House/Lamp1.Explode: 'House/Lamp1' has no method 'Explode'\n"), std::string::npos);
    options.calls = {"House/Lamp1.SwitchOn@9"};
    EXPECT_EQ(run(2), "duskhouse: --call at frame 9 but the run has only 5 frames\n");
    files::writeText(dir / "walk.replay", "2 key sideways E\n");
    options.calls.clear();
    EXPECT_EQ(run(2), "duskhouse: " + (dir / "walk.replay").string() + ":1: 'sideways': a key goes 'down' or 'up'\n");
}

TEST_F(Runner, ThePhoneBridgeTakesCallsFromTheFirstFrame) {
    options.replay.clear();
    // The level in room.json has no AndroidObj, so the object must come from the run itself and be
    // in place by frame 2.
    options.calls = {"AndroidObj.Ad1Func=1@2", "AndroidObj.AdSuccessCallBack=1@3"};
    std::string out = run();
    EXPECT_EQ(out.find("no object at that path"), std::string::npos) << out;
    EXPECT_NE(out.find("视频广告VideoClick\n"), std::string::npos) << out;
    // The argument 1 given after the equals sign must reach the Java call as the string "1".
    EXPECT_NE(out.find("Java call: GameVideo1(\"1\")\n"), std::string::npos) << out;
    // No video advert registered a callback: the bridge says so, as on the phone.
    EXPECT_NE(out.find("此委托没有数据VideoClick\n"), std::string::npos) << out;
}

TEST(CommandLine, ParsesTheRunnerOptions) {
    const char* argv[] = {"duskhouse", "--headless", "--level", "sandbox", "--seconds", "1.5", "--dt", "0.01",
                          "--dump", "Player@3", "--dump", "engine", "--call", "Door.Open=true@4", "--seed", "9"};
    // 16 is the number of entries in argv, program name included, and must change along with the
    // list.
    CommandLine cl = parseCommandLine(16, argv);
    ASSERT_FALSE(cl.exitCode) << cl.message;
    EXPECT_TRUE(cl.options.headless);
    EXPECT_EQ(cl.options.level, "sandbox");
    EXPECT_DOUBLE_EQ(*cl.options.seconds, 1.5);
    EXPECT_DOUBLE_EQ(cl.options.dt, 0.01);
    // --dump may be repeated, and the requests keep the order in which they were given.
    EXPECT_EQ(cl.options.dumps, (std::vector<std::string>{"Player@3", "engine"}));
    EXPECT_EQ(cl.options.seed, 9u);
    // The options hold a call as plain text, and parsing splits it: Door.Open=true@4 becomes path
    // Door, method Open, argument true and frame 4. The argument stays text here, with no
    // conversion to a bool.
    CallRequest c = parseCallRequest(cl.options.calls[0]);
    EXPECT_EQ(c.path, "Door");
    EXPECT_EQ(c.method, "Open");
    EXPECT_EQ(*c.argument, "true");
    EXPECT_EQ(c.frame, 4);
    // The colon separates the component from the object's path, whose slashes stay in it.
    DumpRequest d = parseDumpRequest("House/Door1:DynamicObject@12");
    EXPECT_EQ(d.path, "House/Door1");
    EXPECT_EQ(d.component, "DynamicObject");
    EXPECT_EQ(*d.frame, 12);
}

TEST(CommandLine, BadArgumentsAreOneLine) {
    struct Case {
        std::vector<const char*> argv;
        const char* message;
    };
    const Case cases[] = {
        {{"duskhouse", "--frames", "ten"}, "duskhouse: --frames: expected a whole number, got 'ten'"},
        {{"duskhouse", "--frames", "3", "--seconds", "2"}, "duskhouse: --frames excludes --seconds"},
        {{"duskhouse", "--call", "Door@2"}, "duskhouse: --call 'Door@2': expected PATH[:Component].Method[=ARG]@FRAME"},
        {{"duskhouse", "--dump", "Door@x"}, "duskhouse: --dump 'Door@x': the frame after '@' must be a whole number from 0"},
    };
    for (auto& c : cases) {
        CommandLine cl = parseCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
        // Stops before the dereference below if the arguments were accepted and no exit code was
        // set.
        ASSERT_TRUE(cl.exitCode);
        EXPECT_EQ(*cl.exitCode, 2);
        EXPECT_EQ(cl.message, c.message);
    }
}

}  // namespace
}  // namespace dusk

namespace dusk {
namespace {

// The shipped levels run headless without a single error.
TEST(ShippedLevels, RunCleanlyHeadless) {
    // The levels are given by bare name and found under contentDir, unlike the fixture's level,
    // which is a full path.
    for (const char* level : {"sandbox", "example_room"}) {
        RunOptions o;
        o.level = level;
        o.frames = 50;
        o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
        o.dataDir = (std::filesystem::temp_directory_path() / ("dusk_shipped_" + std::to_string(::getpid()))).string();
        o.dumps = {"engine"};
        std::ostringstream out;
        EXPECT_EQ(runHeadless(o, out), 0) << out.str();
        // Searched for separately, so that an error that is logged without changing the exit code
        // still fails the test.
        EXPECT_EQ(out.str().find("[error]"), std::string::npos) << out.str();
        // The scene name in the engine dump proves that the requested level is the one that was
        // loaded.
        EXPECT_NE(out.str().find("\"scene\": {\"name\": \"" + std::string(level) + "\""), std::string::npos) << out.str();
        // Removed after each level, so the second one does not start with data left by the first.
        std::filesystem::remove_all(o.dataDir);
    }
}

// README's example of answering like the phone works in the test rooms (the house's case is
// with the house's tests: this program's own test types hide some of the game's).
TEST(ShippedLevels, ReachThePhoneBridgeByItsName) {
    for (const char* level : {"sandbox", "example_room"}) {
        RunOptions o;
        o.level = level;
        o.frames = 3;
        // Frame 2 lies within the three frames run; a call past the end would be refused with exit
        // code 2.
        o.calls = {"AndroidObj.AdSuccessCallBack=1@2"};
        o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
        o.dataDir = (std::filesystem::temp_directory_path() / ("dusk_bridge_" + std::to_string(::getpid()))).string();
        std::ostringstream out;
        EXPECT_EQ(runHeadless(o, out), 0) << level << out.str();
        EXPECT_EQ(out.str().find("no object at that path"), std::string::npos) << level << out.str();
        // The bridge's own reply shows that the call arrived, which the missing error alone would
        // not prove.
        EXPECT_NE(out.str().find("此委托没有数据VideoClick"), std::string::npos) << level << out.str();
        std::filesystem::remove_all(o.dataDir);
    }
}

}  // namespace
}  // namespace dusk
