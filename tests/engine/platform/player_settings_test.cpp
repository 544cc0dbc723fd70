// The player's screen and quality between sessions: what the game sets in one engine is where
// the next engine on the same data folder starts; damaged or impossible entries start at the
// defaults with a warning; engines that were not asked to remember share nothing.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/player_settings.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace dusk;
namespace fs = std::filesystem;

namespace {

constexpr int kLow = 0, kMedium = 1, kHigh = 2;

// A data folder of the test's own, the process's folder put back after.
class DataFolder {
public:
    DataFolder() : before_(Application::persistentDataPath()) {
        std::string pattern = (fs::temp_directory_path() / "dusk-player-settings-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        Application::setPersistentDataPath(path_);
    }
    ~DataFolder() {
        Application::setPersistentDataPath(before_);
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path file() const { return path_ / PlayerSettingsStore::kFileName; }

private:
    fs::path before_, path_;
};

// One session of the game: an engine that remembers, run for a frame after `play`.
template <class F>
void session(F&& play) {
    Engine engine;
    rememberPlayerSettings(engine);
    play(engine.system<QualitySettings>(), engine.system<Screen>());
    engine.step(0.02);
}

TEST(PlayerSettings, TheNextSessionStartsWithTheLevelTheScreenAndTheCustomValuesSetLast) {
    DataFolder data;
    session([](QualitySettings& q, Screen& screen) {
        EXPECT_EQ(q.qualityLevel(), kHigh) << "a first start";
        q.setQualityLevel(kLow);
        screen.setResolution(1024, 768, false);
    });
    session([](QualitySettings& q, Screen& screen) {
        EXPECT_EQ(q.qualityLevel(), kLow);
        EXPECT_EQ(q.values(), q.levels()[kLow].values);
        EXPECT_EQ(screen.width(), 1024);
        EXPECT_EQ(screen.height(), 768);
        EXPECT_FALSE(screen.fullScreen());
        // A custom setting: Medium with two values of its own. The window reports the
        // desktop's size while full screen; the size asked for stays the one to come back to.
        q.setQualityLevel(kMedium);
        q.setShadowResolution(ShadowResolution::VeryHigh);
        q.setShadowDistance(55.0f);
        screen.reportSize(1920, 1080);
        screen.setFullScreen(true);
    });
    session([](QualitySettings& q, Screen& screen) {
        EXPECT_EQ(q.qualityLevel(), kMedium);
        QualityValues expected = q.levels()[kMedium].values;
        expected.shadowResolution = ShadowResolution::VeryHigh;
        expected.shadowDistance = 55.0f;
        EXPECT_EQ(q.values(), expected);
        EXPECT_EQ(screen.width(), 1024);
        EXPECT_EQ(screen.height(), 768);
        EXPECT_TRUE(screen.fullScreen());
        q.setQualityLevel(kHigh);  // a level chosen again drops the single values
    });
    session([](QualitySettings& q, Screen&) {
        EXPECT_EQ(q.qualityLevel(), kHigh);
        EXPECT_EQ(q.values(), q.levels()[kHigh].values);
    });
}

// Tests, tools and benchmarks make engines without asking them to remember: they start at
// the defaults whatever the folder holds, and what they set is not kept.
TEST(PlayerSettings, AnEngineNotAskedToRememberNeitherReadsNorWrites) {
    DataFolder data;
    session([](QualitySettings& q, Screen&) { q.setQualityLevel(kLow); });
    const auto kept = files::readText(data.file());
    ASSERT_TRUE(kept.has_value());
    {
        Engine engine;
        EXPECT_EQ(engine.system<QualitySettings>().qualityLevel(), kHigh);
        engine.system<QualitySettings>().setQualityLevel(kMedium);
        engine.system<Screen>().setResolution(800, 600, true);
        engine.step(0.02);
    }
    EXPECT_EQ(files::readText(data.file()), kept);
}

TEST(PlayerSettings, DamagedOrImpossibleEntriesStartAtTheDefaultsWithAWarning) {
    struct Case {
        const char* name;
        const char* file;
        int level;
        float shadowDistance;  // -1: the level's own
        int width, height;
        bool fullScreen;
        const char* warning;
    };
    const Case cases[] = {
        {"not JSON", "{\"Quality.Level\": 0,", kHigh, -1, 1280, 720, false, "damaged"},
        {"not a set of entries", "[0, 1]", kHigh, -1, 1280, 720, false, "damaged"},
        {"a level past the last", "{\"Quality.Level\": 9}", kHigh, -1, 1280, 720, false, "out of range"},
        {"a negative level", "{\"Quality.Level\": -1}", kHigh, -1, 1280, 720, false, "out of range"},
        {"a level given as text", "{\"Quality.Level\": \"Low\"}", kHigh, -1, 1280, 720, false, "not a whole number"},
        {"a level given as a fraction", "{\"Quality.Level\": 0.5}", kHigh, -1, 1280, 720, false, "not a whole number"},
        {"a good level beside an impossible value", "{\"Quality.Level\": 0, \"Quality.ShadowCascades\": 3}", kLow, -1,
         1280, 720, false, "out of range"},
        {"a render scale past 1", "{\"Quality.RenderScale\": 5.0}", kHigh, -1, 1280, 720, false,
         "out of range (5; expected 0.25 to 1)"},
        {"a tiny window", "{\"Screen.Width\": 20, \"Screen.Height\": 768}", kHigh, -1, 1280, 720, false, "out of range"},
        {"full screen neither on nor off", "{\"Screen.FullScreen\": 2}", kHigh, -1, 1280, 720, false, "out of range"},
        {"a good size beside a bad switch",
         "{\"Screen.Width\": 800, \"Screen.Height\": 600, \"Screen.FullScreen\": \"yes\"}", kHigh, -1, 800, 600, false,
         "not a whole number"},
        {"a whole number for a decimal value", "{\"Quality.Level\": 1, \"Quality.ShadowDistance\": 55}", kMedium, 55, 1280,
         720, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder data;
        files::writeText(data.file(), c.file);
        LogCapture log;
        session([&](QualitySettings& q, Screen& screen) {
            EXPECT_EQ(q.qualityLevel(), c.level);
            const QualityValues& level = q.levels()[c.level].values;
            EXPECT_EQ(q.shadowCascades(), level.shadowCascades);
            EXPECT_FLOAT_EQ(q.shadowDistance(), c.shadowDistance >= 0 ? c.shadowDistance : level.shadowDistance);
            EXPECT_EQ(screen.width(), c.width);
            EXPECT_EQ(screen.height(), c.height);
            EXPECT_EQ(screen.fullScreen(), c.fullScreen);
        });
        const auto warnings = log.texts(LogLevel::Warning);
        if (!c.warning) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(PlayerSettingsStore::kFileName), std::string::npos) << warnings[0];
        // A refused entry is said once: the next start finds nothing more to complain of. (A
        // damaged file, kept aside, stays until the game next sets something.)
        if (std::string(c.warning) == "damaged") continue;
        log.clear();
        session([](QualitySettings&, Screen&) {});
        EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << log.texts(LogLevel::Warning).front();
    }
}

}  // namespace
