// A death in a headless run: the level restarts, the interstitial is asked for, and the
// Android side's answers reach "AndroidObj" from the command line.
#include "app/runner/runner.h"

#include "tests/src/support/temp_data_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs whole levels through the headless runner and searches the printed output for what a death
// and the Android answers leave behind. run() writes this level, a scene list that names it and an
// empty asset list into a temporary directory, then runs six frames with the given calls and
// dumps. In both, the number after @ is the frame.
const char* kLevel = R"({
  "objects": [
    {"name": "GAMEMANAGER", "components": [{"type": "Dravik_GameManager"}]},
    {"name": "Player", "components": [{"type": "HealthManager"}],
     "children": [{"name": "MainCamera", "tag": "MainCamera"}]}
  ]
})";

std::string run(const spine_test::TempDataDir& data, std::vector<std::string> calls, std::vector<std::string> dumps) {
    std::string level = (data.root() / "death.json").string();
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the runner opens them.
    std::ofstream(level) << kLevel;
    std::string scenes = (data.root() / "scenes.json").string();
    std::ofstream(scenes) << "[{\"name\": \"death\", \"file\": \"" << level << "\"}]";
    std::ofstream(data.root() / "assets.json") << "{}";
    dusk::RunOptions o;
    o.level = "death";
    o.frames = 6;
    o.calls = std::move(calls);
    o.dumps = std::move(dumps);
    o.dataDir = data.root().string();
    o.contentDir = data.root().string();
    std::ostringstream out;
    EXPECT_EQ(dusk::runHeadless(o, out), 0) << out.str();
    return out.str();
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DeathRun, RestartsTheLevelAndAsksForTheInterstitial) {
    spine_test::TempDataDir data;
    // The hit leaves 0.5 of 100, which the dump at frame 1 still shows. By frame 3 the level has
    // been loaded again and the dump shows 100. In the analytics line the second "death" is the
    // level's name.
    std::string out = run(data, {"Player:HealthManager.ApplyDamage=99.5@1"},
                          {"Player:HealthManager@1", "Player:HealthManager@3"});
    EXPECT_TRUE(has(out, "\"Health\": 0.5")) << out;
    EXPECT_TRUE(has(out, "Analytics: deathdeath")) << out;
    EXPECT_TRUE(has(out, "Health <=0"));
    EXPECT_TRUE(has(out, "插屏广告"));
    EXPECT_TRUE(has(out, "Java call: ChaPing()"));
    EXPECT_TRUE(has(out, "\"Health\": 100")) << "the reloaded level's player\n" << out;
}

TEST(DeathRun, AndroidMessagesReachTheBridgeFromTheCommandLine) {
    spine_test::TempDataDir data;
    // Four answers fail in the same frame, each with its own message, yet the run returns 0 and
    // the version sent at frame 4 still arrives.
    std::string out = run(data,
                          {"Player:HealthManager.ApplyDamage=100@1", "AndroidObj.AdSuccessCallBack=1@3",
                           "AndroidObj.AdSuccessCallBack=0@3", "AndroidObj.AdSuccessCallBack=banana@3",
                           "AndroidObj.AdSuccessCallBack=7@3", "AndroidObj.SetVersion=Oppo@4"},
                          {"engine@5"});
    EXPECT_TRUE(has(out, "Exception in --call AndroidObj.AdSuccessCallBack: 此委托没有数据VideoClick")) << out;
    EXPECT_TRUE(has(out, "Exception in --call AndroidObj.AdSuccessCallBack: 此委托没有数据None")) << out;
    EXPECT_TRUE(has(out, "'banana' is not a number")) << out;
    EXPECT_TRUE(has(out, "7 is no advertisement kind")) << out;
    EXPECT_TRUE(has(out, "\"VersionNum\": \"Oppo\"")) << out;
}

}  // namespace
