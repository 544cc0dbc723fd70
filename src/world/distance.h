#pragma once
// A warning shown while the monster is close to the player: the heartbeat. While it shows,
// the game controller beats with it, faster and harder the nearer the monster comes.
#include "engine/core/core.h"

class Distance : public dusk::Component {
    DUSK_COMPONENT(Distance)
public:
    static constexpr float kWarningRange = 4.0f;  // metres
    // Seconds between beats at the edge of the range and right beside the monster.
    static constexpr float kSlowBeat = 1.0f;
    static constexpr float kFastBeat = 0.45f;

    dusk::Ref<dusk::GameObject> textWarning;
    dusk::Ref<dusk::GameObject> player;
    dusk::Ref<dusk::GameObject> enemy;
    // Whether the game controller beats with this warning. A monster that shows two warnings
    // (its heartbeat sound and the HUD's heart) lets only one of them shake the pad.
    bool rumble = true;
    // The enemy is dead: nothing near is a threat any more, so the warning stays down.
    bool enemyDown = false;
    // Seconds until the next beat is felt; the first comes as soon as the monster is near.
    float nextBeat = 0.0f;

    void update() override;
    // Sent by the monster's health when it is killed.
    void Died();

private:
    void beat(float apart);
};
