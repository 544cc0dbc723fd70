/*
 * Settles which renderers some camera sees, then prepares the cameras' image effects, and only
 * then lets the backend draw. With a backend the cull covers the renderers found in the engine,
 * without one just those in watched_.
 */
#include "engine/render/render_system.h"

#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace dusk {

namespace {
// The sphere around the box's corners is tested, not the box, so a renderer slightly out of view
// may count as seen.
bool seenBy(const MeshRenderer& r, const std::vector<Camera*>& cameras) {
    if (!r.isActiveAndEnabled()) return false;
    Bounds b = r.worldBounds();
    float radius = glm::length(b.extents());
    for (Camera* c : cameras)
        if ((c->cullingMask & (1 << r.gameObject().layer())) && c->seesSphere(b.center(), radius)) return true;
    return false;
}
}  // namespace

void RenderSystem::render() {
    auto cameras = Camera::allCameras(engine_);
    if (backend_) {
        for (MeshRenderer* r : engine_.findObjectsOfType<MeshRenderer>(true)) r->setVisible(seenBy(*r, cameras));
    } else {
        // Empty references go first, since the loop below dereferences each one.
        std::erase_if(watched_, [](const Ref<MeshRenderer>& r) { return !r; });
        for (auto& r : watched_) r->setVisible(seenBy(*r, cameras));
    }
    for (Camera* c : cameras)
        for (ImageEffect* e : c->imageEffects()) e->prepare();
    if (backend_) backend_->renderFrame(engine_);
    ++frames_;
}

void RenderSystem::watch(MeshRenderer& r) {
    watched_.emplace_back(&r);
    cull(r);
}

void RenderSystem::cull(MeshRenderer& r) const { r.setVisible(seenBy(r, Camera::allCameras(engine_))); }

}  // namespace dusk
