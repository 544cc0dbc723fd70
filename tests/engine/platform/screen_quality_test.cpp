/*
 * Sets picture and controller options through systems taken from a real Engine and reads back what
 * was kept. Invalid requests meet one of two fates: a bad resolution or quality level is refused
 * and the old value stays, while a bad sample count, cascade count or render scale is replaced by
 * a permitted one. Screen and Rumble also report to listeners, and the tests count or collect
 * those calls to see which requests got through. Each test has its own engine, so no setting
 * carries over to the next.
 */
#include "engine/core/engine.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/rumble.h"
#include "engine/platform/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace dusk;

namespace {

TEST(Screen, RemembersResolutionAndFullScreenAndTellsTheWindow) {
    // Declared before the engine so that it is already capturing while the engine is built and is
    // destroyed after it.
    LogCapture log;
    Engine engine;
    Screen& screen = engine.system<Screen>();
    int changes = 0;
    screen.onChange([&](const Screen&) { ++changes; });
    EXPECT_FALSE(screen.resolutions().empty());
    screen.setResolution(1024, 768, true);
    EXPECT_EQ(screen.width(), 1024);
    EXPECT_EQ(screen.height(), 768);
    EXPECT_TRUE(screen.fullScreen());
    screen.setFullScreen(false);
    EXPECT_FALSE(screen.fullScreen());
    screen.setResolution(0, 768, false);  // refused
    EXPECT_EQ(screen.width(), 1024);
    // The accepted setResolution and setFullScreen each notify once; the refused call leaves the
    // size alone, notifies nobody and logs the one warning.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

TEST(QualitySettings, LevelsCarryTheirValuesAndSingleValuesAreRemembered) {
    LogCapture log;
    Engine engine;
    QualitySettings& q = engine.system<QualitySettings>();
    ASSERT_EQ(q.names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    q.setQualityLevel(0);
    EXPECT_EQ(q.qualityLevel(), 0);
    EXPECT_EQ(q.values(), q.levels()[0].values);
    q.setQualityLevel(7);  // refused
    EXPECT_EQ(q.qualityLevel(), 0);

    struct Case {
        int asked, kept;
    };
    // The kept count is the largest of 0, 2, 4 and 8 that does not exceed the request: 3 falls to
    // 2, 16 to 8. A negative request gives 0.
    const Case samples[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {8, 8}, {16, 8}, {-1, 0}};
    for (const Case& c : samples) {
        q.setAntiAliasing(c.asked);
        EXPECT_EQ(q.antiAliasing(), c.kept) << c.asked;
    }
    // Cascades round down in the same way, to 0, 2 or 4, so 1 means none and 6 gives 4.
    const Case cascades[] = {{0, 0}, {1, 0}, {2, 2}, {4, 4}, {6, 4}};
    for (const Case& c : cascades) {
        q.setShadowCascades(c.asked);
        EXPECT_EQ(q.shadowCascades(), c.kept) << c.asked;
    }
    struct Scale {
        float asked, kept;
    };
    // The scale is held to 0.25..1. NaN compares false with every number, so a plain range test
    // would let it through; it must end up as 1.
    const Scale scales[] = {{0.6f, 0.6f}, {1.0f, 1.0f}, {0.1f, 0.25f}, {2.0f, 1.0f}, {std::nanf(""), 1.0f}};
    for (const Scale& c : scales) {
        q.setRenderScale(c.asked);
        EXPECT_FLOAT_EQ(q.renderScale(), c.kept) << c.asked;
    }
    EXPECT_LT(q.levels()[0].values.renderScale, 1.0f) << "Low draws the picture smaller";
    EXPECT_FLOAT_EQ(q.levels()[2].values.renderScale, 1.0f);
    q.setAnisotropicFiltering(AnisotropicFiltering::ForceEnable);
    q.setMasterTextureLimit(3);
    q.setBlendWeights(BlendWeights::FourBones);
    q.setVSyncCount(2);
    q.setShadowResolution(ShadowResolution::VeryHigh);
    q.setShadowProjection(ShadowProjection::CloseFit);
    q.setShadowDistance(85.0f);
    EXPECT_EQ(q.anisotropicFiltering(), AnisotropicFiltering::ForceEnable);
    EXPECT_EQ(q.masterTextureLimit(), 3);
    EXPECT_EQ(q.blendWeights(), BlendWeights::FourBones);
    EXPECT_EQ(q.vSyncCount(), 2);
    EXPECT_EQ(q.shadowResolution(), ShadowResolution::VeryHigh);
    EXPECT_EQ(q.shadowProjection(), ShadowProjection::CloseFit);
    EXPECT_FLOAT_EQ(q.shadowDistance(), 85.0f);
    EXPECT_EQ(q.qualityLevel(), 0);  // single values leave the level alone
}

// What reaches the controller: the motors scaled by the strength, held to 0..1; nothing at
// all at strength 0 or for a request with nothing to feel; the last requests kept in order.
TEST(Rumble, RequestsReachTheMotorsScaledByTheStrengthAndZeroSendsNothing) {
    LogCapture log;
    Engine engine;
    Rumble& rumble = engine.system<Rumble>();
    std::vector<RumbleRequest> motors;
    rumble.onRequest([&](const RumbleRequest& r) { motors.push_back(r); });
    struct Case {
        float strength, low, high, seconds;
        bool felt;
        float feltLow, feltHigh;
    };
    // Felt values are strength times request, then clamped: 0.5 * 0.8 = 0.4, while 2.0 * 1.5 = 3
    // is cut to 1 and a negative motor value becomes 0.
    for (const Case& c : {Case{1.0f, 0.8f, 0.4f, 0.3f, true, 0.8f, 0.4f}, Case{0.5f, 0.8f, 0.4f, 0.3f, true, 0.4f, 0.2f},
                          Case{2.0f, 1.5f, -1.0f, 0.3f, true, 1.0f, 0.0f}, Case{0.0f, 1.0f, 1.0f, 0.3f, false, 0, 0},
                          Case{1.0f, 0.0f, 0.0f, 0.3f, false, 0, 0}, Case{1.0f, 1.0f, 1.0f, 0.0f, false, 0, 0}}) {
        motors.clear();
        rumble.setStrength(c.strength);
        rumble.play(c.low, c.high, c.seconds, "hit");
        ASSERT_EQ(motors.size(), c.felt ? 1u : 0u) << c.strength << " " << c.low;
        if (!c.felt) continue;
        EXPECT_FLOAT_EQ(motors[0].lowFrequency, c.feltLow);
        EXPECT_FLOAT_EQ(motors[0].highFrequency, c.feltHigh);
        EXPECT_FLOAT_EQ(motors[0].seconds, c.seconds);
        EXPECT_EQ(motors[0].cause, "hit");
    }
    // Only the three felt cases count; the silent ones do not raise the total.
    EXPECT_EQ(rumble.sent(), 3);
    EXPECT_TRUE(log.contains("Rumble 0.40 0.20 for 0.30 s: hit"));
    rumble.setStrength(1.0f);
    for (int i = 0; i < 20; ++i) rumble.play(1.0f, 1.0f, 0.1f * static_cast<float>(i + 1), "beat");
    // The list of recent requests is capped at kKept, while sent() goes on counting: 3 + 20 = 23.
    // The last play lasts 0.1 * 20 = 2 seconds.
    ASSERT_EQ(rumble.recent().size(), Rumble::kKept);
    EXPECT_FLOAT_EQ(rumble.recent().back().seconds, 2.0f) << "the newest last";
    EXPECT_EQ(rumble.sent(), 23);
}

}  // namespace
