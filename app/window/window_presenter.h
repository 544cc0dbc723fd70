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

namespace dusk::window {

class WindowPresenter : public RenderBackend {
public:
    WindowPresenter(Window& window, gfx::GlRenderer& renderer, TouchControls& touch, FrameBuilder build)
        : window_(window), renderer_(renderer), touch_(touch), build_(std::move(build)) {}

    void screenshotAt(std::filesystem::path file, std::int64_t frame);
    void renderFrame(Engine& engine) override;

    // Drawn over everything else, touch controls included (the advertisement card).
    std::function<void(gfx::Frame&, glm::ivec2 screen)> overlay;

    bool screenshotTaken() const { return taken_; }
    bool screenshotFailed() const { return failed_; }
    const gfx::Frame& lastFrame() const { return frame_; }

private:
    Window& window_;
    gfx::GlRenderer& renderer_;
    TouchControls& touch_;
    FrameBuilder build_;
    std::filesystem::path shotFile_;
    std::int64_t shotFrame_ = -1;
    bool taken_ = false;
    bool failed_ = false;
    gfx::Frame frame_;
    int swapInterval_ = -1;
};

}  // namespace dusk::window
