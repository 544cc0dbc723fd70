#pragma once
// The render system: after the GUI pass it works out which renderers some camera sees and
// hands the frame to the backend (the window's OpenGL drawing). Headless there is no
// backend and nothing is drawn.
#include "engine/core/engine.h"

#include <memory>

namespace dusk {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void renderFrame(Engine& engine) = 0;
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine) : engine_(engine) {}
    int order() const override { return 100; }  // after everything else has drawn its GUI
    void render() override;
    void setBackend(std::shared_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }
    std::int64_t framesRendered() const { return frames_; }

private:
    Engine& engine_;
    std::shared_ptr<RenderBackend> backend_;
    std::int64_t frames_ = 0;
};

}  // namespace dusk
