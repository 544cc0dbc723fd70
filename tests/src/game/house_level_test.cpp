// The house runs headless: the first start writes the default config, the game manager sets
// it up and the key lookup loads it; Escape then Tab pauses and leaves the tab panel shut.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// All runs last 30 frames, so replay events must fall before that to count. The dumps are searched
// as text in the returned log, while the caller keeps the data folder to prepare or read the
// config.
std::string run(const spine_test::TempDataDir& data, const std::string& replay, std::vector<std::string> dumps) {
    return spine_test::runLevel(data, "house", 30, replay, std::move(dumps)).log;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Compares whole lines, where has() would also accept the word inside a longer line or a dump.
bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

TEST(HouseLevel, StartsWithTheDefaultConfigAndPausesOverTheTabKey) {
    spine_test::TempDataDir data;
    // Tab goes down ten frames after Escape, when the game is already paused, so a tab panel that
    // stays inactive shows that the pause blocks the key.
    std::string out = run(data, "10 key down Escape\n11 key up Escape\n20 key down Tab\n21 key up Tab\n",
                          {"engine", "HUD/PauseMenu", "HUD/InGameHUD", "HUD/TabPanel", "GAMEMANAGER:InputManager",
                           "GAMEMANAGER:Dravik_GameManager"});
    // readConfig gives "<missing>" when there is no such file, so anything else means the run
    // wrote one.
    EXPECT_NE(data.readConfig("GameConfig"), "<missing>");
    EXPECT_TRUE(has(out, "\"listener\": {\"volume\": 1, "));
    EXPECT_TRUE(has(out, "\"cursor\": {\"lockState\": \"None\", \"visible\": true}")) << out;
    EXPECT_TRUE(has(out, "\"timeScale\": 0"));
    EXPECT_TRUE(has(out, "\"name\": \"PauseMenu\", \"tag\": \"Untagged\", \"layer\": \"Default\", \"active\": true"));
    EXPECT_TRUE(has(out, "\"name\": \"InGameHUD\", \"tag\": \"Untagged\", \"layer\": \"Default\", \"active\": false"));
    EXPECT_TRUE(has(out, "\"name\": \"TabPanel\", \"tag\": \"Untagged\", \"layer\": \"Default\", \"active\": false"));
    EXPECT_TRUE(has(out, "\"Inventory\": \"Tab\""));
    EXPECT_TRUE(has(out, "\"isPaused\": true"));
    EXPECT_TRUE(hasLine(out, "pause"));
    EXPECT_TRUE(hasLine(out, "插屏广告")) << "the pause advert is asked for";
}

TEST(HouseLevel, ThePhoneBridgeAnswersADesignersCallFromTheFirstFrames) {
    spine_test::TempDataDir data;
    // The call comes at frame 2 of 3, so the object has to be there under that path almost from
    // the start. A path that leads nowhere would be logged as an error.
    std::string out = spine_test::runLevel(data, "house", 3, "", {}, {"AndroidObj.AdSuccessCallBack=1@2"}).log;
    EXPECT_FALSE(has(out, "no object at that path")) << out;
    EXPECT_TRUE(has(out, "此委托没有数据VideoClick")) << out;
}

TEST(HouseLevel, AppliesTheStoredVolumeAndKeepsTheStoredBindings) {
    spine_test::TempDataDir data;
    // 0.25 differs from the volume of 1 that a fresh start gives, so finding it on the listener
    // proves the stored value was used.
    const std::string config = "[Input]\nUse \"E\"\nInventory \"Tab\"\n\n[Game]\nVolume \"0.25\"\n";
    data.writeConfig("GameConfig", config);
    std::string out = run(data, "", {"engine", "GAMEMANAGER:InputManager"});
    EXPECT_TRUE(has(out, "\"listener\": {\"volume\": 0.25, ")) << out;
    EXPECT_TRUE(has(out, "\"Inventory\": \"Tab\"")) << out;
    // The controls page keeps the stored bindings and gives every action the file lacks its
    // default, after them, so the "Input" section stays first.
    const std::string after = data.readConfig("GameConfig");
    // rfind with position 0 looks at the start alone, so this is a starts-with check: the stored
    // bindings come first and the added ones follow from Forward on.
    EXPECT_EQ(after.rfind("[Input]\nUse \"E\"\nInventory \"Tab\"\nForward \"W\"\n", 0), 0u) << after;
    // The last added binding sits right before the blank line, so nothing was added after it and
    // the Game section follows with its volume unchanged.
    EXPECT_NE(after.find("Reload \"R\"\n\n[Game]\nVolume \"0.25\"\n"), std::string::npos) << after;
}

TEST(HouseLevel, TabOpensTheInventoryScreenWhenNotPaused) {
    spine_test::TempDataDir data;
    std::string out = run(data, "10 key down Tab\n11 key up Tab\n", {"engine", "HUD/TabPanel"});
    EXPECT_TRUE(has(out, "\"name\": \"TabPanel\", \"tag\": \"Untagged\", \"layer\": \"Default\", \"active\": true"));
    EXPECT_TRUE(has(out, "\"cursor\": {\"lockState\": \"None\", \"visible\": true}"));
    // Unlike the pause menu, the inventory screen leaves time running.
    EXPECT_TRUE(has(out, "\"timeScale\": 1"));
}

}  // namespace
