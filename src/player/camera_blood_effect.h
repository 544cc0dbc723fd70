#pragma once
// The blood overlay on the player camera. Without a shader it leaves the picture alone;
// with one, the camera's image goes through the blood texture, its bump map, the
// distortion and the amount (which a level or an animation drives).
#include "engine/render/image_effect.h"
#include "engine/render/shader.h"

class CameraBloodEffect : public dusk::BloodOverlayEffect {
    DUSK_COMPONENT(CameraBloodEffect)
public:
    dusk::AssetRef<dusk::Shader> bloodShader;

    void prepare() override;
};
