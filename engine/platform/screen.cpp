#include "engine/platform/screen.h"

#include "engine/core/log.h"

#include <string>

namespace dusk {

void Screen::setFullScreen(bool on) {
    fullScreen_ = on;
    if (hook_) hook_(*this);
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
}

}  // namespace dusk
