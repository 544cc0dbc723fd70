#include "engine/render/render_system.h"

#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace dusk {

void RenderSystem::render() {
    auto cameras = Camera::allCameras(engine_);
    for (MeshRenderer* r : engine_.findObjectsOfType<MeshRenderer>(true)) {
        bool seen = false;
        if (r->isActiveAndEnabled()) {
            Bounds b = r->worldBounds();
            float radius = glm::length(b.extents());
            for (Camera* c : cameras)
                if ((c->cullingMask & (1 << r->gameObject().layer())) && c->seesSphere(b.center(), radius)) {
                    seen = true;
                    break;
                }
        }
        r->setVisible(seen);
    }
    for (Camera* c : cameras)
        for (ImageEffect* e : c->imageEffects()) e->prepare();
    if (backend_) backend_->renderFrame(engine_);
    ++frames_;
}

}  // namespace dusk
