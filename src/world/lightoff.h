#pragma once
// A trigger volume that lights an area while the player stands in it: its light object is
// shown on entry and hidden on exit. Only the player's collider counts.
#include "engine/core/core.h"

namespace dusk {
class Collider;
}

class lightoff : public dusk::Component {
    DUSK_COMPONENT(lightoff)
public:
    dusk::Ref<dusk::GameObject> light;

    void onTriggerEnter(dusk::Collider& other) override;
    void onTriggerExit(dusk::Collider& other) override;

private:
    void show(dusk::Collider& other, bool on);
};
