/*
 * Gives the light enums their names for reflection, registers a light's fields, and collects the
 * enabled lights of an engine.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"

DUSK_ENUM(dusk::LightType, {"Spot", dusk::LightType::Spot}, {"Directional", dusk::LightType::Directional},
          {"Point", dusk::LightType::Point})
DUSK_ENUM(dusk::LightShadows, {"None", dusk::LightShadows::None}, {"Hard", dusk::LightShadows::Hard},
          {"Soft", dusk::LightShadows::Soft})

namespace dusk {

void Light::reflect(Reflector<Light>& r) {
    r.field("type", &Light::type);
    r.field("color", &Light::color);
    r.field("intensity", &Light::intensity);
    r.field("range", &Light::range);
    r.field("spotAngle", &Light::spotAngle);
    r.field("shadows", &Light::shadows);
    r.field("shadowBias", &Light::shadowBias);
    r.field("cookie", &Light::cookie);
    r.field("cullingMask", &Light::cullingMask);
}

// Builds a new vector on each call. The pointers own nothing, so a caller must not use them after
// the lights are gone.
std::vector<Light*> Light::allLights(const Engine& engine) {
    std::vector<Light*> out;
    for (Light* l : engine.findObjectsOfType<Light>())
        if (l->enabled()) out.push_back(l);
    return out;
}

}  // namespace dusk
