/*
 * Scales a requested shake by the strength in force at that moment, drops it if nothing is left to
 * feel, and otherwise records, counts and logs it before the motor hook, if set, receives it.
 */
#include "engine/platform/rumble.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dusk {

namespace {
// NaN would pass through clamp unchanged, so it is turned into 0 here, and so are both infinities:
// an infinite motor value gives no shake, not a full one.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void Rumble::setStrength(float s) { strength_ = unit(s); }

void Rumble::play(float lowFrequency, float highFrequency, float seconds, std::string cause) {
    RumbleRequest r;
    r.lowFrequency = unit(lowFrequency) * strength_;
    r.highFrequency = unit(highFrequency) * strength_;
    r.seconds = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    if ((r.lowFrequency <= 0.0f && r.highFrequency <= 0.0f) || r.seconds <= 0.0f) return;
    r.cause = std::move(cause);
    r.frame = engine_.time().frameCount();
    recent_.push_back(r);
    // One request is added per call, so dropping one from the front is enough to hold the record
    // at kKept.
    if (recent_.size() > kKept) recent_.pop_front();
    ++sent_;
    char line[96];
    std::snprintf(line, sizeof line, "Rumble %.2f %.2f for %.2f s: ", r.lowFrequency, r.highFrequency, r.seconds);
    Debug::Log(line + r.cause);
    if (motors_) motors_(recent_.back());
}

}  // namespace dusk
