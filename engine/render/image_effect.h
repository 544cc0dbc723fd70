#pragma once
// Screen-space image effects: components on a camera's object, applied in component order
// to what the camera drew, each through its material's shader. Headless they hold their
// values only; the window runs the shaders. An effect that is disabled is skipped, and one
// whose material names no shader passes the image through unchanged. A game effect derives
// from ImageEffect and fills `material` in prepare().
#include "engine/core/assets.h"
#include "engine/render/material.h"

namespace dusk {

class ImageEffect : public Component {
    DUSK_COMPONENT(ImageEffect)
public:
    // The pass the window runs; subclasses keep it in step with their fields in prepare().
    Material material;

    // Called before the camera's image goes through this effect.
    virtual void prepare() {}
};

// A blur of the whole view (the pause and inventory screens blur the world behind them).
class BlurEffect : public ImageEffect {
    DUSK_COMPONENT(BlurEffect)
public:
    float blurSize = 3.0f;  // pixels
    int iterations = 2;
    int downsample = 1;
    void prepare() override;
};

// Darkened corners and colour fringes toward the edges (the jumpscare reaction).
class VignetteEffect : public ImageEffect {
    DUSK_COMPONENT(VignetteEffect)
public:
    float intensity = 0.036f;          // vignette strength
    float chromaticAberration = 0.2f;  // colour fringe strength
    float blur = 0.0f;
    float blurSpread = 0.75f;
    void prepare() override;
};

// A blood overlay on the camera after a hit: "_BloodTex" (colour), "_BloodBump" (normal
// map), "_Distortion" and "_BloodAmount".
class BloodOverlayEffect : public ImageEffect {
    DUSK_COMPONENT(BloodOverlayEffect)
public:
    AssetRef<Texture> bloodTexture;
    AssetRef<Texture> bloodNormalMap;
    float distortion = 1.0f;
    float bloodAmount = 0.0f;
    void prepare() override;
};

}  // namespace dusk
