/*
 * Registers the effects' fields for reflection and copies their values into the material each
 * effect draws with. Each prepare() names its shader and writes the current values as material
 * properties, so a field changed later reaches the material at the next prepare(). The derived
 * reflect() functions name ImageEffect as their base, where the material itself is registered.
 */
#include "engine/render/image_effect.h"

namespace dusk {

void ImageEffect::reflect(Reflector<ImageEffect>& r) { r.field("material", &ImageEffect::material); }

void BlurEffect::reflect(Reflector<BlurEffect>& r) {
    r.base<ImageEffect>();
    r.field("blurSize", &BlurEffect::blurSize);
    r.field("iterations", &BlurEffect::iterations);
    r.field("downsample", &BlurEffect::downsample);
}

void BlurEffect::prepare() {
    // Set on each call, so a shader name loaded with the reflected material is replaced.
    material.shader = "Blur";
    material.setFloat("_BlurSize", blurSize);
    material.setFloat("_Iterations", static_cast<float>(iterations));
    material.setFloat("_Downsample", static_cast<float>(downsample));
}

void VignetteEffect::reflect(Reflector<VignetteEffect>& r) {
    r.base<ImageEffect>();
    r.field("intensity", &VignetteEffect::intensity);
    r.field("chromaticAberration", &VignetteEffect::chromaticAberration);
    r.field("blur", &VignetteEffect::blur);
    r.field("blurSpread", &VignetteEffect::blurSpread);
}

void VignetteEffect::prepare() {
    material.shader = "Vignette";
    material.setFloat("_Intensity", intensity);
    material.setFloat("_ChromaticAberration", chromaticAberration);
    material.setFloat("_Blur", blur);
    material.setFloat("_BlurSpread", blurSpread);
}

void BloodOverlayEffect::reflect(Reflector<BloodOverlayEffect>& r) {
    r.base<ImageEffect>();
    r.field("bloodTexture", &BloodOverlayEffect::bloodTexture);
    r.field("bloodNormalMap", &BloodOverlayEffect::bloodNormalMap);
    r.field("distortion", &BloodOverlayEffect::distortion);
    r.field("bloodAmount", &BloodOverlayEffect::bloodAmount);
}

void BloodOverlayEffect::prepare() {
    material.shader = "BloodOverlay";
    // A texture reference that tests false skips the write, so whatever the material already holds
    // under that property stays.
    if (bloodTexture) material.setTexture("_BloodTex", bloodTexture.asset);
    if (bloodNormalMap) material.setTexture("_BloodBump", bloodNormalMap.asset);
    material.setFloat("_Distortion", distortion);
    material.setFloat("_BloodAmount", bloodAmount);
}

}  // namespace dusk
