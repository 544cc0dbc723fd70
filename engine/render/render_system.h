#pragma once
// The render system: after the GUI pass it works out which renderers some camera sees and
// hands the frame to the backend (the window's OpenGL drawing). Headless there is no
// backend and nothing is drawn; then only the renderers the game has asked isVisible() of
// are culled, since nobody else looks.
#include "engine/core/engine.h"
#include "engine/core/ref.h"

#include <memory>
#include <vector>

namespace dusk {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void renderFrame(Engine& engine) = 0;
};

class MeshRenderer;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine) : engine_(engine) {}
    int order() const override { return 100; }  // after everything else has drawn its GUI
    void render() override;
    void setBackend(std::shared_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }
    std::int64_t framesRendered() const { return frames_; }

    // Headless, a renderer asked whether it is visible joins the culled ones; it is culled at
    // once the first time so the answer is never a stale default.
    void watch(MeshRenderer& r);

private:
    void cull(MeshRenderer& r) const;
    std::vector<Ref<MeshRenderer>> watched_;
    Engine& engine_;
    std::shared_ptr<RenderBackend> backend_;
    std::int64_t frames_ = 0;
};

}  // namespace dusk
