#pragma once
// Eases a pivot back to rest after a kick (the landing kick turns it and leaves it there).
#include "engine/core/core.h"

class StabilizeKickback : public dusk::Component {
    DUSK_COMPONENT(StabilizeKickback)
public:
    float returnSpeed = 2.0f;
    dusk::Ref<dusk::GameObject> myTransform;

    void lateUpdate() override;
};
