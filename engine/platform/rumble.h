#pragma once
// The game controller's rumble. The game asks for a shake (two motors, a length); the
// player's chosen strength scales it, and 0 sends nothing at all. Every request that goes
// out is kept in a short record, which is all that happens headless, so tests and the
// inspector see what the controller would have felt. The window hands the requests to the
// controller itself through the motor hook.
#include "engine/core/engine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace dusk {

struct RumbleRequest {
    float lowFrequency = 0.0f;   // the heavy motor, 0..1, after the strength
    float highFrequency = 0.0f;  // the light motor, 0..1, after the strength
    float seconds = 0.0f;
    std::string cause;           // what asked for it ("hit", "scare", "heartbeat")
    std::int64_t frame = 0;
};

class Rumble : public EngineSystem {
public:
    static constexpr size_t kKept = 16;

    explicit Rumble(Engine& engine) : engine_(engine) {}

    // 0..1; values outside are held at the ends.
    float strength() const { return strength_; }
    void setStrength(float s);

    // Motors are 0..1 before the strength; a request that ends up with nothing to feel
    // (strength 0, both motors 0, no length) is dropped and not recorded.
    void play(float lowFrequency, float highFrequency, float seconds, std::string cause);

    const std::deque<RumbleRequest>& recent() const { return recent_; }
    std::int64_t sent() const { return sent_; }

    // The controller's motors: called for each request that goes out.
    void onRequest(std::function<void(const RumbleRequest&)> motors) { motors_ = std::move(motors); }

private:
    Engine& engine_;
    float strength_ = 1.0f;
    std::deque<RumbleRequest> recent_;
    std::int64_t sent_ = 0;
    std::function<void(const RumbleRequest&)> motors_;
};

}  // namespace dusk
