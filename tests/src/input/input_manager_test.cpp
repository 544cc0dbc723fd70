// The key lookup: loading the "Input" section by position, lookups, and the refresh window.
#include "tests/src/support/spine_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using spine_test::SpineScene;

// Names the map type for the comparison, and its parentheses keep the commas of the braced list
// from splitting the arguments of EXPECT_EQ.
std::map<std::string, std::optional<std::string>> table(
    std::initializer_list<std::pair<const std::string, std::optional<std::string>>> l) {
    return l;
}

struct KeyLookup : ::testing::Test {
    SpineScene s;
    // The file has to exist before build(), and showDebug is set before the extra frame so that it
    // applies to what that frame does.
    void begin(const std::string& config, bool debug = false) {
        s.data.writeConfig("GameConfig", config);
        s.build();
        s.manager->showDebug = debug;
        s.step();
    }
};

TEST_F(KeyLookup, LoadsTheInputSectionOnTheFirstFrameItExists) {
    begin("[Input]\nUse \"E\"\nFire \"Mouse0\"\n\n[Game]\nVolume \"1\"\n");
    EXPECT_EQ(s.lookup->Inputs, table({{"Use", "E"}, {"Fire", "Mouse0"}}));
    EXPECT_EQ(s.lookup->InputsCount(), 2);
    EXPECT_TRUE(s.lookup->firstRead);
    EXPECT_TRUE(s.lookup->isRefreshed) << "the first load leaves the refresh mark on";
    EXPECT_TRUE(s.lookup->GetRefreshStatus());
    EXPECT_EQ(s.lookup->GetInput("Fire"), std::optional<std::string>("Mouse0"));
    // Changes the stored value only; the loaded table keeps E until RefreshInputs is called.
    s.manager->Serialize("Input", "Use", "F");
    s.step();
    EXPECT_EQ(s.lookup->GetInput("Use"), std::optional<std::string>("E")) << "loaded once";
}

TEST_F(KeyLookup, UnknownActionGivesNoValueAndLogsWhenDebugging) {
    for (bool debug : {false, true}) {
        SpineScene scene;
        scene.data.writeConfig("GameConfig", "[Input]\nUse \"E\"\n");
        scene.build();
        scene.manager->showDebug = debug;
        scene.step();
        // Drops the messages from loading, so the counts below cover the one failed lookup.
        scene.log.clear();
        EXPECT_EQ(scene.lookup->GetInput("Jump"), std::nullopt);
        EXPECT_EQ(scene.log.texts(dusk::LogLevel::Error).size(), debug ? 1u : 0u);
        if (debug) {
            EXPECT_EQ(scene.log.texts().back(), "No key with this name found");
        }
    }
}

TEST_F(KeyLookup, AFirstSectionOtherThanInputPairsTheWrongKeys) {
    begin("[Game]\nVolume \"1\"\nSensitivity \"15\"\n\n[Input]\nUse \"E\"\nFire \"Mouse0\"\n");
    // Input holds two keys, so two names are taken, but from the top of the file: Volume and
    // Sensitivity. Their values are then looked up in Input, which has neither, so both stay
    // without a value.
    EXPECT_EQ(s.lookup->Inputs, table({{"Volume", std::nullopt}, {"Sensitivity", std::nullopt}}));
    EXPECT_EQ(s.lookup->GetInput("Volume"), std::nullopt);
    EXPECT_EQ(s.lookup->GetInput("Use"), std::nullopt);
}

TEST_F(KeyLookup, AnActionTwiceStopsTheLoad) {
    // Four lines but three different keys. Positions one to three give Use, Fire and Use again,
    // and the repeat throws, so Jump is never reached. Use already has F, the value of its later
    // line.
    begin("[Input]\nUse \"E\"\nFire \"Mouse0\"\nUse \"F\"\nJump \"Space\"\n");
    EXPECT_TRUE(s.errorLogged("Exception in InputManager.update"));
    EXPECT_FALSE(s.lookup->firstRead);
    EXPECT_EQ(s.lookup->Inputs, table({{"Use", "F"}, {"Fire", "Mouse0"}}))
        << "the section holds three keys; the third key of the file repeats the first";
}

TEST_F(KeyLookup, NoConfigMeansNoBindings) {
    s.build();
    // Sets the mark by hand, so the false status below cannot come from a mark that was never on.
    s.lookup->isRefreshed = true;
    s.step(3);
    EXPECT_EQ(s.lookup->InputsCount(), 0);
    EXPECT_FALSE(s.lookup->GetRefreshStatus()) << "an empty table never reports a refresh";
    EXPECT_FALSE(s.manager->isSet);
}

TEST_F(KeyLookup, RefreshInputsReloadsAndOpensATwoSecondWindow) {
    begin("[Input]\nUse \"E\"\n", true);
    s.step(3);
    // Takes off the mark left by the first load, so the status below can come only from
    // RefreshInputs.
    s.lookup->isRefreshed = false;
    s.manager->Serialize("Input", "Use", "F");
    s.log.clear();
    s.lookup->RefreshInputs();
    EXPECT_EQ(s.lookup->GetInput("Use"), std::optional<std::string>("F"));
    EXPECT_TRUE(s.lookup->GetRefreshStatus());
    // At 0.02 s a frame, 95 frames are 1.9 s and still inside the window; the next 6 bring it to
    // 2.02 s, just past the end.
    s.step(95);
    EXPECT_TRUE(s.lookup->GetRefreshStatus());
    s.step(6);
    EXPECT_FALSE(s.lookup->GetRefreshStatus());
    EXPECT_EQ(s.log.count("Refresh State = False"), 1u);
}

TEST_F(KeyLookup, ASecondRefreshIsCutShortByTheFirstWindow) {
    begin("[Input]\nUse \"E\"\n");
    s.lookup->RefreshInputs();
    s.step(50);
    s.lookup->RefreshInputs();
    // 105 frames after the first refresh but only 55 after the second. Both share one mark, so the
    // end of the first window clears it although the second would have run to about frame 150.
    s.step(55);
    EXPECT_FALSE(s.lookup->GetRefreshStatus()) << "the first window ended after two seconds";
}

TEST_F(KeyLookup, ReadersReadAgainDuringTheWindow) {
    begin("[Input]\nUse \"E\"\nFire \"Mouse0\"\nPickup \"G\"\nThrow \"T\"\nInventory \"Tab\"\n");
    s.step();
    // The reader counts as set only once the refresh mark is off; with the mark on it is cleared
    // first and reads again a frame later, which is why the new key takes two steps below.
    s.lookup->isRefreshed = false;
    s.step();
    EXPECT_TRUE(s.manager->isSet);
    s.manager->Serialize("Input", "Pickup", "H");
    s.lookup->RefreshInputs();
    s.step();
    EXPECT_FALSE(s.manager->isSet) << "cleared in the window";
    s.step();
    EXPECT_EQ(s.manager->GrabKey, "H");
}

}  // namespace
