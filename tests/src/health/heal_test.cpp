// Healing: the clamp at the next frame, the refusal at the maximum, and the medkit that is
// used up only when it healed.
#include "tests/src/health/health_scene.h"

#include <gtest/gtest.h>

namespace {

// Checks how ApplyHeal and the per-frame clamp share the work: a heal adds its full amount at
// once, and the next frame cuts the result to the maximum and sets isMaximum. A later heal is
// refused on that flag, so a test that changes Health must step before it heals. The medkit tests
// go through UseObject and look at whether the object survives.
struct Healing : ::testing::Test {
    health_test::HealthScene s;
    void SetUp() override { s.step(); }
};

TEST_F(Healing, OverTheMaximumIsClampedAtTheNextFrameThenRefused) {
    HealthManager& h = s.health();
    h.Health = 180.0f;
    h.ApplyHeal(50);
    // 180 + 50 stands at 230 until the next step brings it down to 200.
    EXPECT_FLOAT_EQ(h.Health, 230.0f) << "for the rest of this frame";
    EXPECT_FALSE(h.isMaximum);
    s.step();
    EXPECT_FLOAT_EQ(h.Health, 200.0f);
    EXPECT_TRUE(h.isMaximum);
    h.ApplyHeal(10);
    EXPECT_FLOAT_EQ(h.Health, 200.0f);
    EXPECT_EQ(s.rows(), std::vector<std::string>{"YOU HAVE MAXIMUM HEALTH"});
    EXPECT_EQ(s.manager().Notifications.back()->getComponent<ItemPickupNotification>()->ItemImage->sprite.name,
              s.manager().WarningSprite.name);
}

TEST_F(Healing, BelowTheMaximumAddsTheAmount) {
    struct Case {
        float health, heal, after;
        bool maximum;
    } cases[] = {{50, 25, 75, false}, {150, 50, 200, true}, {199, 0.5f, 199.5f, false}, {1, 300, 200, true}};
    HealthManager& h = s.health();
    for (auto& c : cases) {
        h.Health = c.health;
        // This step refreshes isMaximum. Without it the flag left by 150 + 50 would make the next
        // heal, from 199, be refused.
        s.step();
        h.ApplyHeal(c.heal);
        s.step();
        EXPECT_FLOAT_EQ(h.Health, c.after) << c.health << " + " << c.heal;
        EXPECT_EQ(h.isMaximum, c.maximum) << c.health << " + " << c.heal;
    }
    EXPECT_TRUE(s.rows().empty());
}

TEST_F(Healing, AMedkitIsUsedUpWhenItHeals) {
    HealthManager& h = s.health();
    h.Health = 40.0f;
    // The Ref turns empty once the object is destroyed, so it can be tested after the step where a
    // plain pointer would dangle.
    dusk::Ref<dusk::GameObject> medkit(s.medkit());
    medkit->sendMessage("UseObject");
    EXPECT_FLOAT_EQ(h.Health, 90.0f);
    s.step();
    EXPECT_FALSE(medkit);
}

TEST_F(Healing, AMedkitStaysWhenHealthIsFull) {
    HealthManager& h = s.health();
    h.Health = 200.0f;
    s.step();
    dusk::Ref<dusk::GameObject> medkit(s.medkit());
    medkit->sendMessage("UseObject");
    s.step();
    EXPECT_TRUE(medkit);
    EXPECT_EQ(s.rows(), std::vector<std::string>{"YOU HAVE MAXIMUM HEALTH"});
}

TEST_F(Healing, AMedkitWithoutAPlayerSaysSo) {
    auto& lone = s.engine->createObject("LoneMedkit");
    auto* heal = lone.addComponent<Heal>();
    // The player object stays in the scene; taking the tag off its camera is enough for the medkit
    // to find no player.
    s.engine->find("Player/CameraHolder/MainCamera")->setTag("Untagged");
    s.step();
    heal->UseObject();
    s.step();
    EXPECT_TRUE(lone.activeSelf());
    EXPECT_FALSE(lone.destroyed());
    EXPECT_FALSE(s.log.texts(dusk::LogLevel::Error).empty());
}

}  // namespace
