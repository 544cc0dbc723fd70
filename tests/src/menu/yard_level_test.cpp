// The yard as a player meets it, headless: walked straight from the back door it is crossed
// in a few seconds past its monster (the heart racing as it comes near) and the gate ends
// the game; a player who waits by the
// door is found, beaten down, and the yard starts over under the death card.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

using spine_test::HeadlessRun;
using spine_test::TempDataDir;

namespace {

bool active(const spine_test::Json& dump) { return dump["activeInHierarchy"].get<bool>(); }

TEST(YardLevel, WalkingFromTheBackDoorToTheGateEndsTheGame) {
    TempDataDir data;
    HeadlessRun r = spine_test::runLevel(data, "yard", 220, "10 key down W\n170 key up W\n",
                                         {"Player@60", "HUD/InGameHUD/Heart@60", "HUD/InGameHUD/Heart@100", "engine@215",
                                          "EndCanvas/MenuButton@215"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_GT(r("Player", 60)["transform"]["worldPosition"][2].get<float>(), 5.0f) << "the walk goes north, to the gate";
    // The monster comes to meet the player halfway: his heart races on the HUD, as in the house.
    EXPECT_FALSE(active(r("HUD/InGameHUD/Heart", 60)));
    EXPECT_TRUE(active(r("HUD/InGameHUD/Heart", 100)));
    EXPECT_NE(r.log.find("Analytics: LevelWinyard"), std::string::npos) << r.log;
    EXPECT_EQ(r("engine", 215)["scene"]["name"], "ending");
    EXPECT_EQ(r("engine", 215)["prefs"]["level"], 2);
    EXPECT_TRUE(active(r("EndCanvas/MenuButton", 215))) << "the way back to the menu shows";
}

TEST(YardLevel, APlayerWhoWaitsIsCaughtAndTheYardStartsOverUnderTheDeathCard) {
    TempDataDir data;
    HeadlessRun r = spine_test::runLevel(data, "yard", 1700, "",
                                         {"HUD/DeathCard@5", "engine@1690", "Player@1690"});
    ASSERT_EQ(r.at.size(), 3u) << r.log;
    EXPECT_FALSE(active(r("HUD/DeathCard", 5))) << "no card on a start that follows no death";
    EXPECT_NE(r.log.find("Damage"), std::string::npos) << "the monster came and struck";
    const size_t died = r.log.find("Health <=0");
    ASSERT_NE(died, std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Analytics: deathyard"), std::string::npos);
    EXPECT_NE(r.log.find("Analytics: Levelyard", died), std::string::npos) << "the yard is loaded again";
    EXPECT_EQ(r("engine", 1690)["scene"]["name"], "yard");
    EXPECT_TRUE(active(r("Player", 1690))) << "the restart plays at once, without the intro";
}

// The card right after the restart, and gone a few seconds later.
TEST(YardLevel, TheDeathCardShowsOverTheRestartAndFades) {
    TempDataDir data;
    HeadlessRun r = spine_test::runLevel(data, "yard", 200, "",
                                         {"HUD/DeathCard@12", "HUD/DeathCard:CanvasGroup@12", "HUD/DeathCard:CanvasGroup@110",
                                          "HUD/DeathCard@190", "Player:HealthManager@12"},
                                         {"Player:HealthManager.ApplyDamage=150@5"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_TRUE(active(r("HUD/DeathCard", 12)));
    EXPECT_FLOAT_EQ(r("HUD/DeathCard:CanvasGroup", 12)["fields"]["alpha"].get<float>(), 1.0f);
    EXPECT_EQ(r("Player:HealthManager", 12)["fields"]["Health"], 100) << "a fresh player under the card";
    const float fading = r("HUD/DeathCard:CanvasGroup", 110)["fields"]["alpha"].get<float>();
    EXPECT_GT(fading, 0.05f);
    EXPECT_LT(fading, 0.95f);
    EXPECT_FALSE(active(r("HUD/DeathCard", 190)));
}

}  // namespace
