#include "app/window/window_presenter.h"

#include "app/window/png_file.h"
#include "engine/core/log.h"
#include "engine/platform/language.h"
#include "engine/platform/quality_settings.h"

#include <algorithm>
#include <optional>

namespace dusk::window {

void WindowPresenter::screenshotAt(std::filesystem::path file, std::int64_t frame) {
    if (frame < 0) return;
    auto at = std::upper_bound(shots_.begin() + static_cast<std::ptrdiff_t>(next_), shots_.end(), frame,
                               [](std::int64_t f, const Shot& s) { return f < s.frame; });
    shots_.insert(at, Shot{std::move(file), frame});
}

void WindowPresenter::renderFrame(Engine& engine) {
    const glm::ivec2 size = window_.drawableSize();
    frame_ = {};
    // The frame is built even when it is not drawn: the builder keeps what lasts from
    // frame to frame (a scare's flash fading), so the pictured frames come out as drawn.
    if (build_) build_(engine, size, frame_);
    if (touch_.screen() != size) touch_.layout(size);
    touch_.draw(frame_, &engine.system<Language>());
    if (overlay) overlay(frame_, size);
    if (drawShotsOnly && (next_ == shots_.size() || engine.time().frameCount() < shots_[next_].frame)) return;
    // The quality's vSync count is the swap interval; the options may change it any time.
    if (auto* quality = engine.findSystem<QualitySettings>(); quality && quality->vSyncCount() != swapInterval_) {
        swapInterval_ = quality->vSyncCount();
        window_.setSwapInterval(swapInterval_);
    }
    renderer_.render(frame_, size);
    // Shots due at the same frame share one read of the picture.
    std::optional<gfx::Picture> picture;
    while (next_ < shots_.size() && engine.time().frameCount() >= shots_[next_].frame) {
        const Shot& shot = shots_[next_++];
        if (!picture) picture = gfx::Picture{size.x, size.y, renderer_.readPixels(size)};
        if (gfx::writePng(shot.file, *picture)) {
            Log::instance().info("Screenshot written to " + shot.file.string());
        } else {
            failed_ = true;
            Log::instance().error("Cannot write the screenshot " + shot.file.string());
        }
    }
    window_.swap();
}

}  // namespace dusk::window
