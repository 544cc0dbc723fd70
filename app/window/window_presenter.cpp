#include "app/window/window_presenter.h"

#include "app/window/png_file.h"
#include "engine/core/log.h"

namespace dusk::window {

void WindowPresenter::attach(Window* window, gfx::GlRenderer* renderer, TouchControls* touch, FrameBuilder build) {
    window_ = window;
    renderer_ = renderer;
    touch_ = touch;
    build_ = std::move(build);
}

void WindowPresenter::screenshotAt(std::filesystem::path file, std::int64_t frame) {
    shotFile_ = std::move(file);
    shotFrame_ = frame;
}

void WindowPresenter::render() {
    if (!window_ || !renderer_) return;
    const glm::ivec2 size = window_->drawableSize();
    frame_ = {};
    if (build_) build_(engine_, size, frame_);
    if (touch_) {
        if (touch_->screen() != size) touch_->layout(size);
        touch_->draw(frame_);
    }
    renderer_->render(frame_, size);
    if (!taken_ && shotFrame_ >= 0 && engine_.time().frameCount() >= shotFrame_) {
        taken_ = true;
        gfx::Picture p{size.x, size.y, renderer_->readPixels(size)};
        if (gfx::writePng(shotFile_, p)) {
            Log::instance().info("Screenshot written to " + shotFile_.string());
        } else {
            failed_ = true;
            Log::instance().error("Cannot write the screenshot " + shotFile_.string());
        }
    }
    window_->swap();
}

}  // namespace dusk::window
