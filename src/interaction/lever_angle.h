#pragma once
// A lever's own helper: keeps it clear of the objects it must not bump into, can log its
// angle while a level is being tuned, and holds it still (kinematic) while `hold` is set.
// Level events and animations set `hold`.
#include "engine/core/core.h"

#include <vector>

class LeverAngle : public dusk::Component {
    DUSK_COMPONENT(LeverAngle)
public:
    std::vector<dusk::Ref<dusk::GameObject>> IgnoreColliders;
    bool DebugEulerAngle = false;
    bool hold = false;

    void start() override;
    void update() override;
};
