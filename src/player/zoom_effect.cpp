/*
 * Eases the main camera's field of view towards the zoomed or normal angle, depending on whether
 * the zoom key is held. start() settles the camera before looking up the view setting on it, and
 * update() re-reads the binding before it picks the angle.
 */
#include "src/player/zoom_effect.h"

#include "src/input/input_manager.h"
#include "src/player/field_of_view_setting.h"
#include "src/player/input_lookup.h"

#include <algorithm>

void ZoomEffect::reflect(dusk::Reflector<ZoomEffect>& r) {
    r.field("ZoomSpeed", &ZoomEffect::ZoomSpeed);
    r.field("NormalFOV", &ZoomEffect::NormalFOV);
    r.field("ZoomFOV", &ZoomEffect::ZoomFOV);
    r.field("ZoomKey", &ZoomEffect::ZoomKey);
    r.field("MainCamera", &ZoomEffect::MainCamera);
    r.field("inputManager", &ZoomEffect::inputManager);
}

void ZoomEffect::start() {
    if (!MainCamera) MainCamera = dusk::Camera::main(engine());
    if (!inputManager) inputManager = findInputLookup(*this);
    viewSetting_ = FieldOfViewSetting::Of(MainCamera.get());
}

void ZoomEffect::update() {
    // Parsed anew every frame, so a changed binding takes effect at once. With no inputs loaded,
    // the key keeps its present value.
    if (inputManager && inputManager->InputsCount() > 0)
        ZoomKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Zoom"));
    if (!MainCamera) return;
    const float target = (engine().input().getKey(ZoomKey) ? ZoomFOV : NormalFOV) * FieldOfViewSetting::ScaleOf(viewSetting_.get());
    const float t = std::clamp(ZoomSpeed * engine().time().deltaTime(), 0.0f, 1.0f);
    MainCamera->fieldOfView = glm::mix(MainCamera->fieldOfView, target, t);
}
