#include "src/player/camera_blood_effect.h"

void CameraBloodEffect::reflect(dusk::Reflector<CameraBloodEffect>& r) {
    r.base<dusk::BloodOverlayEffect>();
    r.field("bloodShader", &CameraBloodEffect::bloodShader);
}

void CameraBloodEffect::prepare() {
    if (!bloodShader) {
        // No shader, no pass: the camera's image goes through unchanged.
        material.shader.clear();
        return;
    }
    BloodOverlayEffect::prepare();
    material.shader = bloodShader->name.empty() ? bloodShader.name : bloodShader->name;
}
