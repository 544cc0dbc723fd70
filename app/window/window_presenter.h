#pragma once
// The render backend of the window: when the engine's render system hands it the frame,
// it builds the picture from the objects, lays the touch controls over it, draws it,
// writes the screenshot when its frame comes, and shows it.
#include "app/window/gl_renderer.h"
#include "app/window/touch_controls.h"
#include "app/window/window.h"
#include "app/window/window_runner.h"
#include "engine/render/render_system.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace dusk::window {

class WindowPresenter : public RenderBackend {
public:
    WindowPresenter(Window& window, gfx::GlRenderer& renderer, TouchControls& touch, FrameBuilder build)
        : window_(window), renderer_(renderer), touch_(touch), build_(std::move(build)) {}

    // May be asked several times: each picture is written when its frame comes.
    void screenshotAt(std::filesystem::path file, std::int64_t frame);
    void renderFrame(Engine& engine) override;

    // Frames no screenshot is taken of are built but not drawn: software rendering of a long
    // replay then costs only its pictures (the game's frames run the same either way).
    bool drawShotsOnly = false;

    // Drawn over everything else, touch controls included (the advertisement card).
    std::function<void(gfx::Frame&, glm::ivec2 screen)> overlay;

    // Every screenshot asked for is written (or failed).
    bool screenshotTaken() const { return !shots_.empty() && next_ == shots_.size(); }
    bool screenshotFailed() const { return failed_; }
    const gfx::Frame& lastFrame() const { return frame_; }

private:
    Window& window_;
    gfx::GlRenderer& renderer_;
    TouchControls& touch_;
    FrameBuilder build_;
    struct Shot {
        std::filesystem::path file;
        std::int64_t frame;
    };
    std::vector<Shot> shots_;  // in frame order
    size_t next_ = 0;          // the first not yet written
    bool failed_ = false;
    gfx::Frame frame_;
    int swapInterval_ = -1;
};

}  // namespace dusk::window
