/*
 * Restores quality and screen choices from a preference store at start and puts later changes back
 * into it. rememberPlayerSettings reads the stored values into the two systems, then registers
 * callbacks that store what changes. Two tables describe the single quality values, and restoring
 * and keeping both loop over them. Reader checks stored values against their ranges before a
 * setter sees them, and drops entries it refuses.
 */
#include "engine/platform/player_settings.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"

#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace dusk {

// The path is fixed when the store is built, so persistentDataPath() must be right by then.
PlayerSettingsStore::PlayerSettingsStore(Engine&) : PreferenceStore(Application::persistentDataPath() / kFileName) {}

namespace {

// These names are the entries in the stored file, so renaming one loses what players have already
// saved under it.
constexpr const char* kLevelKey = "Quality.Level";
constexpr const char* kWidthKey = "Screen.Width";
constexpr const char* kHeightKey = "Screen.Height";
constexpr const char* kFullScreenKey = "Screen.FullScreen";
// The window never opens smaller than this, and no display offers more across.
constexpr int kSmallestSide = 64, kLargestSide = 16384;

// A single quality value kept while it differs from its level's.
struct WholeValue {
    const char* key;
    const char* expected;  // said when a stored value is refused
    // Runs on the raw stored number, before set casts it to an enum.
    bool (*valid)(int);
    // Takes the values as an argument so that it can read both those in use and the level's own
    // for comparison.
    int (*get)(const QualityValues&);
    void (*set)(QualitySettings&, int);
};
struct DecimalValue {
    const char* key;
    float lowest, highest;
    float QualityValues::*field;
    void (QualitySettings::*set)(float);
};

// A row here is all a whole-number value needs, as restoreQuality and keepQuality both walk the
// table. The text in expected must agree with the test beside it, since it is what the warning
// quotes.
const WholeValue kWholeValues[] = {
    {"Quality.AntiAliasing", "0, 2, 4 or 8", [](int v) { return v == 0 || v == 2 || v == 4 || v == 8; },
     [](const QualityValues& q) { return q.antiAliasing; }, [](QualitySettings& q, int v) { q.setAntiAliasing(v); }},
    {"Quality.AnisotropicFiltering", "0 to 2", [](int v) { return v >= 0 && v <= 2; },
     [](const QualityValues& q) { return static_cast<int>(q.anisotropicFiltering); },
     [](QualitySettings& q, int v) { q.setAnisotropicFiltering(static_cast<AnisotropicFiltering>(v)); }},
    {"Quality.MasterTextureLimit", "0 to 3", [](int v) { return v >= 0 && v <= 3; },
     [](const QualityValues& q) { return q.masterTextureLimit; }, [](QualitySettings& q, int v) { q.setMasterTextureLimit(v); }},
    {"Quality.BlendWeights", "1, 2 or 4", [](int v) { return v == 1 || v == 2 || v == 4; },
     [](const QualityValues& q) { return static_cast<int>(q.blendWeights); },
     [](QualitySettings& q, int v) { q.setBlendWeights(static_cast<BlendWeights>(v)); }},
    {"Quality.VSyncCount", "0 to 4", [](int v) { return v >= 0 && v <= 4; },
     [](const QualityValues& q) { return q.vSyncCount; }, [](QualitySettings& q, int v) { q.setVSyncCount(v); }},
    {"Quality.ShadowResolution", "0 to 3", [](int v) { return v >= 0 && v <= 3; },
     [](const QualityValues& q) { return static_cast<int>(q.shadowResolution); },
     [](QualitySettings& q, int v) { q.setShadowResolution(static_cast<ShadowResolution>(v)); }},
    {"Quality.ShadowCascades", "0, 2 or 4", [](int v) { return v == 0 || v == 2 || v == 4; },
     [](const QualityValues& q) { return q.shadowCascades; }, [](QualitySettings& q, int v) { q.setShadowCascades(v); }},
    {"Quality.ShadowProjection", "0 or 1", [](int v) { return v == 0 || v == 1; },
     [](const QualityValues& q) { return static_cast<int>(q.shadowProjection); },
     [](QualitySettings& q, int v) { q.setShadowProjection(static_cast<ShadowProjection>(v)); }},
};
const DecimalValue kDecimalValues[] = {
    {"Quality.ShadowDistance", 0.0f, 100000.0f, &QualityValues::shadowDistance, &QualitySettings::setShadowDistance},
    {"Quality.RenderScale", 0.25f, 1.0f, &QualityValues::renderScale, &QualitySettings::setRenderScale},
};

// Reads the file's entries, saying once (and dropping the entry) what cannot be used.
class Reader {
public:
    explicit Reader(PreferenceStore& store) : store_(store) {}

    // An absent key gives nothing without a warning. A wrong type or range goes through refuse(),
    // and the message is built before the entry is deleted, since v points into it.
    std::optional<int> whole(const char* key, const std::function<bool(int)>& valid, const std::string& expected) {
        auto it = store_.entries().find(key);
        if (it == store_.entries().end()) return std::nullopt;
        const int* v = std::get_if<int>(&it->second);
        if (!v) return refuse(key, "is not a whole number");
        if (!valid(*v)) return refuse(key, "is out of range (" + std::to_string(*v) + "; expected " + expected + ")");
        return *v;
    }
    std::optional<float> decimal(const char* key, float lowest, float highest) {
        auto it = store_.entries().find(key);
        if (it == store_.entries().end()) return std::nullopt;
        std::optional<float> v;
        if (auto* f = std::get_if<float>(&it->second)) v = *f;
        // A whole number is accepted as well, so an entry holding 1 gives a render scale of 1.0.
        if (auto* i = std::get_if<int>(&it->second)) v = static_cast<float>(*i);
        if (!v) return refuse(key, "is not a number");
        // Written as a negated range test so that NaN, which fails both comparisons, is refused.
        if (!(*v >= lowest && *v <= highest))
            return refuse(key, "is out of range (" + decimalText(*v) + "; expected " + decimalText(lowest) + " to " +
                                   decimalText(highest) + ")");
        return v;
    }

private:
    // A stream prints 0.25 where std::to_string would print 0.250000.
    static std::string decimalText(float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    // Returning nullopt_t lets whole() and decimal() both return the result directly, though their
    // optionals differ.
    std::nullopt_t refuse(const char* key, const std::string& why) {
        Log::instance().warning("Remembered setting '" + std::string(key) + "' in " + store_.file().string() + " " + why +
                                ": the default is used instead");
        store_.DeleteKey(key);
        return std::nullopt;
    }
    PreferenceStore& store_;
};

void restoreQuality(QualitySettings& quality, PreferenceStore& store) {
    Reader read(store);
    const int levels = static_cast<int>(quality.levels().size());
    // The level goes first because choosing one drops the single values, which are then laid over
    // it. With six levels, 0 to 5 is accepted.
    if (auto level = read.whole(kLevelKey, [levels](int v) { return v >= 0 && v < levels; },
                                "0 to " + std::to_string(levels - 1)))
        quality.setQualityLevel(*level);
    for (const WholeValue& w : kWholeValues)
        if (auto v = read.whole(w.key, w.valid, w.expected)) w.set(quality, *v);
    for (const DecimalValue& d : kDecimalValues)
        if (auto v = read.decimal(d.key, d.lowest, d.highest)) (quality.*d.set)(*v);
}

void restoreScreen(Screen& screen, PreferenceStore& store) {
    Reader read(store);
    auto side = [](int v) { return v >= kSmallestSide && v <= kLargestSide; };
    const std::string sides = std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide);
    auto width = read.whole(kWidthKey, side, sides);
    auto height = read.whole(kHeightKey, side, sides);
    auto full = read.whole(kFullScreenKey, [](int v) { return v == 0 || v == 1; }, "0 or 1");
    // A size needs both sides: a width of 1280 without a height is ignored, and just the
    // full-screen choice is applied. When no full-screen value is stored, the current mode is
    // passed along with the size.
    if (width && height) screen.setResolution(*width, *height, full ? *full == 1 : screen.fullScreen());
    else if (full) screen.setFullScreen(*full == 1);
}

// Writes only what differs from the file, so an unchanged choice costs no save.
void keepWhole(PreferenceStore& store, const char* key, int v) {
    auto it = store.entries().find(key);
    const int* old = it == store.entries().end() ? nullptr : std::get_if<int>(&it->second);
    if (!old || *old != v) store.SetInt(key, v);
}
void keepDecimal(PreferenceStore& store, const char* key, float v) {
    auto it = store.entries().find(key);
    // A whole number stored under this key, although decimal() reads it, counts as different here
    // and is replaced by a float.
    const float* old = it == store.entries().end() ? nullptr : std::get_if<float>(&it->second);
    if (!old || *old != v) store.SetFloat(key, v);
}

// The level, and each value only while it is not the level's own: choosing a level again
// drops the single values, as it does in the settings themselves.
void keepQuality(const QualitySettings& quality, PreferenceStore& store) {
    keepWhole(store, kLevelKey, quality.qualityLevel());
    // Relies on qualityLevel() being a valid index into levels().
    const QualityValues& level = quality.levels()[static_cast<size_t>(quality.qualityLevel())].values;
    const QualityValues& now = quality.values();
    for (const WholeValue& w : kWholeValues) {
        // If the level has 4 cascades and the player picks 2, then 2 is stored; going back to 4
        // deletes the key, and the value follows the level again.
        if (w.get(now) != w.get(level)) keepWhole(store, w.key, w.get(now));
        else store.DeleteKey(w.key);
    }
    for (const DecimalValue& d : kDecimalValues) {
        if (now.*d.field != level.*d.field) keepDecimal(store, d.key, now.*d.field);
        else store.DeleteKey(d.key);
    }
}

void keepScreen(const Screen& screen, bool sizeAsked, PreferenceStore& store) {
    // A size the window could not take is not worth a warning at the next start.
    auto side = [](int v) { return v >= kSmallestSide && v <= kLargestSide; };
    // Both sides must fit, or neither is written and the stored size stays as it was. A change
    // that did not ask for a size leaves the stored size alone too.
    if (sizeAsked && side(screen.width()) && side(screen.height())) {
        keepWhole(store, kWidthKey, screen.width());
        keepWhole(store, kHeightKey, screen.height());
    }
    keepWhole(store, kFullScreenKey, screen.fullScreen() ? 1 : 0);
}

}  // namespace

void rememberPlayerSettings(Engine& engine) {
    auto& store = engine.system<PlayerSettingsStore>();
    auto& quality = engine.system<QualitySettings>();
    auto& screen = engine.system<Screen>();
    // Restored before the memory is connected: what was read is not written back.
    restoreQuality(quality, store);
    restoreScreen(screen, store);
    // The callbacks hold the store by reference, so it must exist for as long as either system can
    // report a change.
    quality.rememberChanges([&store](const QualitySettings& q) { keepQuality(q, store); });
    screen.rememberChanges([&store](const Screen& s, bool sizeAsked) { keepScreen(s, sizeAsked, store); });
}

}  // namespace dusk
