#pragma once
// The engine system that puts each frame on the window during the engine's render phase:
// builds the picture from the objects, lays the touch controls over it, draws it, writes
// the screenshot when its frame comes, and shows it.
#include "app/window/gl_renderer.h"
#include "app/window/touch_controls.h"
#include "app/window/window.h"
#include "app/window/window_runner.h"
#include "engine/core/engine.h"

#include <filesystem>

namespace dusk::window {

class WindowPresenter : public EngineSystem {
public:
    explicit WindowPresenter(Engine& engine) : engine_(engine) {}
    // Drawn after every other system's render work.
    int order() const override { return 1000; }

    void attach(Window* window, gfx::GlRenderer* renderer, TouchControls* touch, FrameBuilder build);
    void screenshotAt(std::filesystem::path file, std::int64_t frame);
    void render() override;

    bool screenshotTaken() const { return taken_; }
    bool screenshotFailed() const { return failed_; }
    const gfx::Frame& lastFrame() const { return frame_; }

private:
    Engine& engine_;
    Window* window_ = nullptr;
    gfx::GlRenderer* renderer_ = nullptr;
    TouchControls* touch_ = nullptr;
    FrameBuilder build_;
    std::filesystem::path shotFile_;
    std::int64_t shotFrame_ = -1;
    bool taken_ = false;
    bool failed_ = false;
    gfx::Frame frame_;
};

}  // namespace dusk::window
