#pragma once
// A volume that runs a level event the first time the player walks in (a door slamming
// shut behind them, a light going out); it stays spent for the rest of the level.
#include "engine/core/core.h"
#include "engine/core/level_event.h"

class TriggerEvent : public dusk::Component {
    DUSK_COMPONENT(TriggerEvent)
public:
    dusk::LevelEvent triggerEvent;
    bool isPlayed = false;

    void onTriggerEnter(dusk::Collider& other) override;
};
