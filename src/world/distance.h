#pragma once
// A warning shown while the monster is close to the player.
#include "engine/core/core.h"

class Distance : public dusk::Component {
    DUSK_COMPONENT(Distance)
public:
    static constexpr float kWarningRange = 4.0f;  // metres

    dusk::Ref<dusk::GameObject> textWarning;
    dusk::Ref<dusk::GameObject> player;
    dusk::Ref<dusk::GameObject> enemy;

    void update() override;
};
