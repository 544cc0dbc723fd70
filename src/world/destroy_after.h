#pragma once
// Clears away something short-lived (a bullet mark, a spent shell) after a while.
#include "engine/core/core.h"

class DestroyAfter : public dusk::Component {
    DUSK_COMPONENT(DestroyAfter)
public:
    float destroyAfter = 10.0f;  // seconds

    void start() override;
};
