/*
 * Keeps the screen's size and mode as plain numbers and passes each change the game asks for to
 * two callbacks, hook_ first and keep_ second, both after the fields hold the new values. A
 * refused size reaches neither. The HUD's scale and free area are worked out from the current size
 * on each call.
 */
#include "engine/platform/screen.h"

#include "engine/core/log.h"

#include <algorithm>
#include <string>

namespace dusk {

void Screen::setFullScreen(bool on) {
    fullScreen_ = on;
    if (hook_) hook_(*this);
    if (keep_) keep_(*this, false);
}

void Screen::setResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Log::instance().warning("Screen.setResolution: refused " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
    if (hook_) hook_(*this);
    if (keep_) keep_(*this, true);
}

float Screen::uiScale() const {
    const float k = std::min(static_cast<float>(width_) / kLayoutWidth, static_cast<float>(height_) / kLayoutHeight);
    return std::clamp(k, 0.05f, 1.0f);
}

glm::vec4 Screen::safeArea() const {
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    float x0 = safeInsets_.x, y0 = safeInsets_.y, x1 = w - safeInsets_.z, y1 = h - safeInsets_.w;
    // At 3440x1440 without insets the widest is 3360 pixels, so 40 come off each side.
    const float widest = h * kWidestHud;
    if (x1 - x0 > widest) {
        const float cut = (x1 - x0 - widest) / 2.0f;
        x0 += cut;
        x1 -= cut;
    }
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

}  // namespace dusk
