#include "app/window/window_presenter.h"

#include "app/window/png_file.h"
#include "engine/core/log.h"
#include "engine/platform/language.h"
#include "engine/platform/quality_settings.h"

namespace dusk::window {

void WindowPresenter::screenshotAt(std::filesystem::path file, std::int64_t frame) {
    shotFile_ = std::move(file);
    shotFrame_ = frame;
}

void WindowPresenter::renderFrame(Engine& engine) {
    const glm::ivec2 size = window_.drawableSize();
    frame_ = {};
    if (build_) build_(engine, size, frame_);
    if (touch_.screen() != size) touch_.layout(size);
    touch_.draw(frame_, &engine.system<Language>());
    if (overlay) overlay(frame_, size);
    // The quality's vSync count is the swap interval; the options may change it any time.
    if (auto* quality = engine.findSystem<QualitySettings>(); quality && quality->vSyncCount() != swapInterval_) {
        swapInterval_ = quality->vSyncCount();
        window_.setSwapInterval(swapInterval_);
    }
    renderer_.render(frame_, size);
    if (!taken_ && shotFrame_ >= 0 && engine.time().frameCount() >= shotFrame_) {
        taken_ = true;
        gfx::Picture p{size.x, size.y, renderer_.readPixels(size)};
        if (gfx::writePng(shotFile_, p)) {
            Log::instance().info("Screenshot written to " + shotFile_.string());
        } else {
            failed_ = true;
            Log::instance().error("Cannot write the screenshot " + shotFile_.string());
        }
    }
    window_.swap();
}

}  // namespace dusk::window
