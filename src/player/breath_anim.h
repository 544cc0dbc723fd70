#pragma once
// The arms breathe while idle; aiming (the secondary button, "Fire2") holds them still.
#include "engine/anim/animation.h"
#include "engine/core/core.h"

#include <string>

class BreathAnim : public dusk::Component {
    DUSK_COMPONENT(BreathAnim)
public:
    dusk::Ref<dusk::Animation> anim;
    std::string breathAnim = "Breath";
    std::string idleAnim = "BreathIdle";

    void update() override;
};
