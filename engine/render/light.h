#pragma once
// A light: directional (along the object's +Z), point, or spot (cone along +Z).
#include "engine/core/assets.h"
#include "engine/core/reflect.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace dusk {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
    DUSK_COMPONENT(Light)
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    // How far shadows are pushed off the lit surface, in metres, against speckled acne.
    float shadowBias = 0.03f;
    // Spot lights: the picture the beam carries ("FlashlightCookie" is made in code).
    AssetRef<Texture> cookie;
    int cullingMask = -1;

    // Enabled lights on active objects.
    static std::vector<Light*> allLights(const Engine& engine);
};

}  // namespace dusk
