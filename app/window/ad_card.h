#pragma once
// What the desktop can show where a phone would show an interstitial advertisement: a
// short full-screen card, so the pause and death flows can be seen and timed in the window
// (--ad-card). The engine's Java bridge reports each call; the interstitial methods raise
// the card. The names of the phone's video advert and of its answer live here too.
#include "app/window/render_frame.h"

#include <glm/glm.hpp>

#include <string_view>

namespace dusk {
class Language;
}

namespace dusk::window {

class AdCard {
public:
    static constexpr double kSeconds = 1.5;
    // The video advert the game asks for, and the success the phone sends back to the
    // bridge's scene object with the same kind number.
    static constexpr const char* kVideoMethod = "GameVideo1";
    static constexpr const char* kBridgeObject = "AndroidObj";
    static constexpr const char* kVideoAnswer = "AdSuccessCallBack";

    // "ChaPing", "BtnChaPing", "DelayChaPing" and "TimerChaPing".
    static bool isInterstitial(std::string_view javaMethod);

    // Shows the card from `now` (real seconds) for kSeconds.
    void show(double now) { until_ = now + kSeconds; }
    bool showing(double now) const { return now < until_; }
    // Lays the card over the frame while it shows.
    // The title goes through the player's language when one is given.
    void draw(gfx::Frame& frame, glm::ivec2 screen, double now, Language* language = nullptr) const;

private:
    double until_ = -1.0;
};

}  // namespace dusk::window
