#pragma once
// Sway: the held item lags a little behind fast turns and settles back at rest.
#include "engine/core/core.h"

#include <glm/glm.hpp>

class DelayEffect : public dusk::Component {
    DUSK_COMPONENT(DelayEffect)
public:
    float amount = 0.02f;
    float maxAmount = 0.03f;
    float smooth = 3.0f;
    glm::vec3 def{0.0f};  // rest local position
    // Switched off by the components that hold something in front of the camera.
    bool isEnabled = false;

    void start() override;
    void update() override;
};
