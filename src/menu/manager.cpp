/*
 * Runs the character menu: which character is marked, which are still locked by time, and whether
 * the level1 button can be pressed. The preference store holds the first-launch time in ticks, the
 * chosen character and the level reached. At start the first two are seeded if this is a first
 * launch, then all three are read and the choice is applied. Each update measures the time since
 * lasttime, refreshes the countdowns and opens the buttons whose wait is over.
 */
#include "src/menu/manager.h"

#include "engine/platform/analytics.h"
#include "engine/platform/clock.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scene_manager.h"
#include "src/platform/store_pages.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

using namespace dusk;

void Manager::reflect(Reflector<Manager>& r) {
    using S = Manager;
    r.field("piggyselected", &S::piggyselected);
    r.field("spongselected", &S::spongselected);
    r.field("sirenselected", &S::sirenselected);
    r.field("grandpaselected", &S::grandpaselected);
    r.field("rodav", &S::rodav);
    r.field("vevaz", &S::vevaz);
    r.field("vidazuz", &S::vidazuz);
    r.field("timespong", &S::timespong);
    r.field("timesiren", &S::timesiren);
    r.field("timegrandpa", &S::timegrandpa);
    r.field("spongtime", &S::spongtime);
    r.field("sirentime", &S::sirentime);
    r.field("grandpatime", &S::grandpatime);
    r.field("level1", &S::level1);
    r.field("characterselected", &S::characterselected);
    r.field("level", &S::level);
    r.field("reviewAddress", &S::reviewAddress);
    r.field("moreAppsAddress", &S::moreAppsAddress);
    r.method("SelectCharacter", &S::SelectCharacter);
    r.method("deletpref", &S::deletpref);
    r.method("Quit", &S::Quit);
    r.method("GetReview", &S::GetReview);
    r.method("MoreApp", &S::MoreApp);
}

namespace {

// Seconds from 0001-01-01 to 1970-01-01.
constexpr std::uint64_t kEpochSeconds = 62'135'596'800ULL;

// Indexed by character number, in the same order as the markers in SelectCharacter.
const char* const kMonsterEvents[] = {"Vevoz", "Rodav", "Vevaz", "Vidazuz"};

// The "00" number format: at least two digits, rounded to the nearest whole number
// (halves away from zero).
std::string twoDigits(double v) {
    // 5 gives "05", 59.5 gives "60" and -5 gives "-05"; the sign is added after the padding.
    long long n = std::llround(v);
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string general(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

std::uint64_t Manager::nowTicks() const {
    // Whole seconds and the fraction apart: a double holds today's tick count only to
    // a few hundred ticks.
    double seconds = engine().system<Clock>().now();
    double whole = std::floor(seconds);
    // The fraction may round up to a full second of ticks; the sum below then carries it into the
    // next second.
    auto fraction = static_cast<std::uint64_t>(std::llround((seconds - whole) * static_cast<double>(kTicksPerSecond)));
    return (static_cast<std::uint64_t>(whole) + kEpochSeconds) * kTicksPerSecond + fraction;
}

std::string Manager::countdownText(float unlockTime, int elapsedSeconds) {
    float remaining = unlockTime - static_cast<float>(elapsedSeconds);
    int s = static_cast<int>(remaining);
    // With 7200 seconds to wait and 3725 passed, 3475 remain: 0 hours, 57 minutes and 55 seconds,
    // shown as "00:57:55".
    return twoDigits((s / 3600) % 60) + ":" + twoDigits((s / 60) % 60) + ":" + twoDigits(std::fmod(remaining, 60.0f));
}

void Manager::start() {
    auto& prefs = engine().system<PreferenceStore>();
    Debug::Log(engine().system<SceneManager>().activeSceneName());
    // A missing character key marks a first launch; the start of the countdowns is saved with it,
    // and later launches reuse that time.
    if (!prefs.HasKey("chacater")) {
        prefs.SetInt("chacater", 0);
        timesaved = nowTicks();
        prefs.SetString("time", std::to_string(timesaved));
    }
    std::string stored = prefs.GetString("time");
    std::uint64_t parsed = 0;
    auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), parsed);
    // from_chars stops at the first non-digit, so the end is compared too: "12a" parses as 12 but
    // is refused.
    if (stored.empty() || ec != std::errc() || end != stored.data() + stored.size())
        throw std::invalid_argument("Manager: the first-launch time \"" + stored + "\" is not a whole number of ticks");
    lasttime = parsed;
    characterselected = prefs.GetInt("chacater", 0);
    level = prefs.GetInt("level", 0);
    SelectCharacter(characterselected);
}

void Manager::update() {
    auto& prefs = engine().system<PreferenceStore>();
    // Unsigned, as stored: a clock set back before the first launch wraps to a huge wait
    // that has long passed, so nothing locks again.
    float elapsed = static_cast<float>((nowTicks() - lasttime) / kTicksPerSecond);
    int whole = static_cast<int>(elapsed);
    struct Lock {
        Ref<Button>& button;
        Ref<Text>& text;
        float unlockTime;
    };
    // Holds references, so the loop works on the component's own fields. Each row ties a button to
    // its text and its wait in seconds.
    Lock locks[] = {{rodav, timespong, spongtime}, {vevaz, timesiren, sirentime}, {vidazuz, timegrandpa, grandpatime}};
    for (size_t i = 0; i < 3; ++i) {
        Lock& l = locks[i];
        // Once the time is up, the text is switched off later in this same pass, so a negative
        // countdown is not shown.
        if (l.text) l.text->text = countdownText(l.unlockTime, whole);
        if (i == 0) Debug::Log(general(elapsed));
        if (elapsed >= l.unlockTime) {
            if (l.button) l.button->interactable = true;
            if (l.text) l.text->setEnabled(false);
        }
    }
    // Read again each frame, so a raised or cleared level reaches the button without a restart.
    level = prefs.GetInt("level", 0);
    if (level1) level1->interactable = level > 0;
}

void Manager::SelectCharacter(int character) {
    auto& prefs = engine().system<PreferenceStore>();
    prefs.SetInt("chacater", character);
    characterselected = prefs.GetInt("chacater", 0);
    Ref<GameObject>* markers[] = {&piggyselected, &spongselected, &sirenselected, &grandpaselected};
    // The event and marker arrays have four entries, so other numbers must stop here.
    if (characterselected < 0 || characterselected > 3) return;
    engine().system<Analytics>().CustomEvent(kMonsterEvents[characterselected]);
    for (int i = 0; i < 4; ++i)
        if (*markers[i]) (*markers[i])->setActive(i == characterselected);
}

// lasttime stays in memory, so the countdowns go on unchanged until the next start.
void Manager::deletpref() { engine().system<PreferenceStore>().DeleteAll(); }

void Manager::Quit() { engine().requestQuit(); }

void Manager::GetReview() { openStorePage(engine(), reviewAddress); }

void Manager::MoreApp() { openStorePage(engine(), moreAppsAddress); }
