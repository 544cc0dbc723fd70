#pragma once
// The wall clock the game reads (the menu's unlock timers count real seconds since the
// first launch). It runs from the system time, or from a time set with --now, and then
// advances with the engine's unscaled time, so a run with --now repeats exactly.
#include "engine/core/engine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dusk {

class Clock : public EngineSystem {
public:
    explicit Clock(Engine& engine);
    // Seconds since 1970-01-01 00:00 UTC.
    double now() const;
    void set(double secondsSinceEpoch);
    void advance(double seconds) { offset_ += seconds; }
    // "2026-12-22T22:37:00Z" (or without the Z, or a plain number of seconds).
    static std::optional<double> parse(std::string_view text);
    static std::string format(double secondsSinceEpoch);

private:
    Engine& engine_;
    double base_;        // wall time at engine time `baseEngine_`
    double baseEngine_;  // engine unscaled time when `base_` was taken
    double offset_ = 0.0;
};

}  // namespace dusk
