/*
 * Keeps scaled, fixed-step and unscaled clocks side by side, and answers time() and deltaTime()
 * from the pair that inFixedStep_ selects. Callers can change only the time scale and the fixed
 * delta; the other values are open only to the befriended Engine.
 */
#pragma once
// Game time of one engine. During fixed steps deltaTime() answers the fixed delta.
#include <cstdint>

namespace dusk {

class Time {
public:
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    // Negative scales become 0, so time can stand still but not run backwards.
    void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // A zero or negative step is ignored and the previous value stays.
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0f ? dt : fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class Engine;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace dusk
