// The player's health: hits, the read-out, the pain picture, death and the restart.
#include "tests/src/health/health_scene.h"

#include "engine/core/level_event.h"
#include "engine/render/gui_draw.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives HealthManager in the small house scene and checks its state, the read-out, the drawn pain
// picture and the calls that a death sends out. ApplyDamage and ApplyHeal change the numbers at
// once, while death, the read-out and the picture follow in the next step, so most tests set a
// value, step and then look. A death reloads the level and replaces the player, so references
// taken before it go empty.
struct Health : ::testing::Test {
    health_test::HealthScene s;
    void SetUp() override { s.step(); }  // everything starts
};

TEST_F(Health, StartsAtItsDefaultsAndShowsTheNumber) {
    HealthManager& h = s.health();
    EXPECT_FLOAT_EQ(h.Health, 100.0f);
    EXPECT_FLOAT_EQ(h.maximumHealth, 200.0f);
    EXPECT_EQ(h.gameManager.get(), &s.manager());
    EXPECT_EQ(h.HealthText.get(), &s.healthText());
    EXPECT_EQ(h.CurColor, h.HealtColor);
    s.step();
    EXPECT_EQ(s.healthText().text, "100");
    EXPECT_EQ(s.healthText().color, h.HealtColor);
}

TEST_F(Health, HitsLowerHealthAndDeathComesAtPointNine) {
    struct Case {
        float damage;
        bool dies;
        // Read only for the cases that survive. The limit lies at 0.9: a hit of 99.05 leaves 0.95
        // and the player lives, while 99.2 leaves 0.8 and the player dies.
        float left;
    } cases[] = {{10, false, 90}, {99, false, 1}, {99.05f, false, 0.95f}, {99.2f, true, 0}, {99.5f, true, 0},
                 {100, true, 0}, {250, true, 0}};
    for (auto& c : cases) {
        // A death replaces the whole level, so every case starts from a scene of its own.
        health_test::HealthScene scene;
        scene.step();
        HealthManager* h = &scene.health();
        dusk::invokeCall(h->gameObject(), "HealthManager", "ApplyDamage", c.damage);  // by name, as messages do
        EXPECT_FLOAT_EQ(h->FadeDamage, 2.0f);
        // Cleared after the hit, so a death message found below must come from the step that
        // follows.
        scene.log.clear();
        dusk::Ref<HealthManager> before(h);
        scene.step();
        EXPECT_EQ(scene.log.contains("Health <=0"), c.dies) << c.damage;
        if (!c.dies) {
            EXPECT_NEAR(h->Health, c.left, 1e-4) << c.damage;
            EXPECT_TRUE(scene.javaCalls().empty());
            continue;
        }
        // From here h points to a destroyed component; the new player has to be looked up through
        // the scene.
        EXPECT_FALSE(before) << "the level was loaded again";
        EXPECT_FLOAT_EQ(scene.health().Health, 100.0f) << "a fresh player";
        EXPECT_EQ(scene.analytics(), std::vector<std::string>{"deathHouse"});
        EXPECT_EQ(scene.javaCalls(), std::vector<std::string>{"ChaPing"});
        EXPECT_TRUE(scene.log.contains("插屏广告"));
        EXPECT_EQ(scene.engine->system<dusk::SceneManager>().activeSceneName(), "House");
    }
}

TEST_F(Health, HalfAPointLeftIsDeadInTheSameFrame) {
    HealthManager& h = s.health();
    h.ApplyDamage(99.5f);
    EXPECT_FLOAT_EQ(h.Health, 0.5f);
    dusk::Ref<HealthManager> dying(&h);
    s.log.clear();
    // One step is enough both to notice the death and to load the level again.
    s.step();
    EXPECT_EQ(s.log.count("Health <=0"), 1u);
    EXPECT_FALSE(dying);
    EXPECT_EQ(s.javaCalls(), std::vector<std::string>{"ChaPing"});
}

TEST_F(Health, DeathIsAskedForOnceEvenWhenTheLevelCannotBeReloaded) {
    HealthManager& h = s.health();
    // The build list now names a file that is not there: the reload fails (and is logged).
    s.engine->system<dusk::SceneManager>().setBuildList({{0, "House", "/nonexistent/house.json"}});
    h.Health = 0.2f;
    // With the reload failing, the same player stays dead for three frames. The request must still
    // go out once and not once per frame, and the 0.2 left over is set to 0.
    s.step(3);
    EXPECT_EQ(s.log.count("Health <=0"), 1u);
    EXPECT_EQ(s.javaCalls().size(), 1u);
    EXPECT_FLOAT_EQ(h.Health, 0.0f);
}

TEST_F(Health, ADeadPlayerTakesNoDamageAndNoHealing) {
    HealthManager& h = s.health();
    // Zero and a negative value both count as dead. FadeDamage must stay at 0 too, so a hit on a
    // dead player shows no pain picture.
    for (float dead : {0.0f, -5.0f}) {
        h.Health = dead;
        h.FadeDamage = 0.0f;
        h.ApplyDamage(10);
        h.ApplyHeal(10);
        EXPECT_FLOAT_EQ(h.Health, dead);
        EXPECT_FLOAT_EQ(h.FadeDamage, 0.0f);
    }
    EXPECT_TRUE(s.rows().empty()) << "no message either";
}

TEST_F(Health, ReadOutRoundsHalvesToEven) {
    struct Case {
        float health;
        const char* shown;
    } cases[] = {{2.5f, "2"}, {3.5f, "4"}, {14.4f, "14"}, {14.6f, "15"}, {199.5f, "200"}, {1.0f, "1"}};
    HealthManager& h = s.health();
    for (auto& c : cases) {
        h.Health = c.health;
        s.step();
        EXPECT_EQ(s.healthText().text, c.shown) << c.health;
    }
}

TEST_F(Health, LowHealthPulsesTowardRedAndKeepsItsColour) {
    HealthManager& h = s.health();
    // 15 itself already counts as low. The twenty frames give the colour 0.4 seconds to move away
    // from its normal value.
    h.Health = 15.0f;
    s.step(20);
    dusk::Color low = h.CurColor;
    EXPECT_NE(low, h.HealtColor);
    EXPECT_LE(low.g, 1.0f);
    EXPECT_LE(low.r, 255.0f);
    h.Health = 80.0f;
    s.step(5);
    EXPECT_EQ(h.CurColor, low) << "not restored above 15";
    EXPECT_EQ(s.healthText().color, low);
    h.Health = 16.0f;
    EXPECT_EQ(h.CurColor, low);
}

TEST_F(Health, PainPictureIsOpaqueForASecondThenFades) {
    HealthManager& h = s.health();
    h.PainTexture = dusk::AssetRef<dusk::Texture>("Pain", dusk::Texture::solid("Pain", 2, 2, dusk::Color::red()));
    // Returns the last command drawn in the current frame, or null when nothing was drawn. It has
    // to be called again after each step, since the pointer leads into a list that changes from
    // frame to frame.
    auto drawn = [&]() -> const dusk::GuiDrawCommand* {
        auto& cmds = s.engine->system<dusk::GuiDrawList>().commands();
        return cmds.empty() ? nullptr : &cmds.back();
    };
    s.step();
    EXPECT_EQ(drawn(), nullptr);
    h.ApplyDamage(5);
    s.step();
    ASSERT_NE(drawn(), nullptr);
    EXPECT_EQ(drawn()->rect, dusk::Rect(0, 0, 1280, 720));
    EXPECT_GT(drawn()->tint.a, 1.0f) << "drawn fully opaque";
    // FadeDamage starts at 2 and runs down by one a second. These 50 frames and the one before
    // make 1.02 seconds, so the tint has just dropped below 1.
    s.step(50);
    ASSERT_NE(drawn(), nullptr);
    EXPECT_LT(drawn()->tint.a, 1.0f);
    EXPECT_GT(drawn()->tint.a, 0.0f);
    h.ApplyDamage(5);
    EXPECT_FLOAT_EQ(h.FadeDamage, 2.0f) << "a new hit starts again";
    // 101 frames are 2.02 seconds, just past the whole run, so nothing is drawn any more.
    s.step(101);
    EXPECT_EQ(drawn(), nullptr);
}

TEST_F(Health, SenoAndTheInterstitialLine) {
    HealthManager& h = s.health();
    double t = s.engine->time().time();
    // The arguments are rate, amplitude and time offset, and the wave is a cosine, not a sine:
    // with these values cos((t + 0.25) * 6) * 0.1.
    EXPECT_NEAR(h.Seno(6, 0.1f, 0.25f), std::cos((t + 0.25) * 6) * 0.1, 1e-5);
    h.InterstitialClosed("Oppo");
    EXPECT_TRUE(s.log.contains("Interstitial closed from: Oppo -> Resume Game "));
}

}  // namespace

namespace {

// The registry's class belongs to the player's movement code; the link takes any component.
TEST_F(Health, TheRegistryLinkTakesAComponentOfAnyType) {
    HealthManager& h = s.health();
    Dravik_GameManager& m = s.manager();
    dusk::setField(h, "scriptManager", dusk::ComponentLink{&m});
    EXPECT_EQ(h.scriptManager.get(), &m);
    EXPECT_EQ(dusk::getField(h, "scriptManager").asComponent(), &m);
    // The field accepts components of any class but not a game object, even the one that carries
    // the accepted component.
    EXPECT_THROW(dusk::setField(h, "scriptManager", dusk::ObjectLink{&m.gameObject()}), dusk::TypeError);
    // An empty value is the way to clear the link by name.
    dusk::setField(h, "scriptManager", dusk::Value());
    EXPECT_FALSE(h.scriptManager);
}

}  // namespace
