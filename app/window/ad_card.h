#pragma once
// What the desktop shows where a phone would show an interstitial advertisement: a short
// full-screen card, so the pause and death flows can be seen and timed in the window.
// The engine's Java bridge reports each call; the interstitial methods raise the card.
#include "app/window/render_frame.h"

#include <glm/glm.hpp>

#include <string_view>

namespace dusk::window {

class AdCard {
public:
    static constexpr double kSeconds = 1.5;

    // "ChaPing", "BtnChaPing", "DelayChaPing" and "TimerChaPing".
    static bool isInterstitial(std::string_view javaMethod);

    // Shows the card from `now` (real seconds) for kSeconds.
    void show(double now) { until_ = now + kSeconds; }
    bool showing(double now) const { return now < until_; }
    // Lays the card over the frame while it shows.
    void draw(gfx::Frame& frame, glm::ivec2 screen, double now) const;

private:
    double until_ = -1.0;
};

}  // namespace dusk::window
