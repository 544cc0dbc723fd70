/*
 * Derives wall time from a base plus the engine time elapsed since, and converts such times to and
 * from UTC text. The system clock is read only in the constructor.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace dusk {

Clock::Clock(Engine& engine) : engine_(engine) {
    using namespace std::chrono;
    base_ = duration<double>(system_clock::now().time_since_epoch()).count();
    baseEngine_ = engine.time().unscaledTime();
}

// With base 1000 taken at engine time 5, engine time 8 and 60 advanced, this gives 1063.
double Clock::now() const { return base_ + (engine_.time().unscaledTime() - baseEngine_) + offset_; }

void Clock::set(double s) {
    base_ = s;
    baseEngine_ = engine_.time().unscaledTime();
    offset_ = 0.0;
}

std::optional<double> Clock::parse(std::string_view text) {
    std::string t(text);
    int y, mo, d, h = 0, mi = 0, s = 0;
    char z = 0;
    int n = std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z);
    // The count is tested first because y, mo and d are unset below 3. A date alone passes, as
    // midnight.
    if (n >= 3 && y >= 1970 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 &&
        mi < 60 && s >= 0 && s < 61 && (n < 7 || z == 'Z')) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        // timegm reads the fields as UTC, whatever the local time zone.
        return static_cast<double>(timegm(&tm));
    }
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // The whole text must be the number, so trailing characters are refused.
    if (!t.empty() && end && *end == '\0' && v >= 0) return v;
    return std::nullopt;
}

std::string Clock::format(double secondsSinceEpoch) {
    std::time_t tt = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace dusk
