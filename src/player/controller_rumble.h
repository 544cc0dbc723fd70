#pragma once
// The player's rumble strength (the "Game" section's "RumbleStrength", 0..1, 0 = off), handed
// to the engine's rumble when the level starts and again after the options' Apply. The
// shakes themselves come from where the game feels them: the monster's blows, the scares
// and the heartbeat while the monster is near.
#include "engine/core/core.h"

class Dravik_GameManager;

class ControllerRumble : public dusk::Component {
    DUSK_COMPONENT(ControllerRumble)
public:
    static constexpr float kDefaultStrength = 1.0f;

    float strength = kDefaultStrength;

    void start() override;
    void update() override;

    // Reads "RumbleStrength" again; no key gives the default.
    void ReadSetting();

private:
    dusk::Ref<Dravik_GameManager> gameManager_;
};
