#pragma once
// Listens to the rewards package while enabled and logs what a claim hands out; the game
// grants nothing of its own for it.
#include "engine/core/core.h"

class IntegrationTimedRewards : public dusk::Component {
    DUSK_COMPONENT(IntegrationTimedRewards)
public:
    void onEnable() override;
    void onDisable() override;
    void OnClaimPrizeTimedRewards(int index);
    // The desktop package's claim button.
    void ClaimTimedReward(int index);

private:
    int listener_ = 0;
};
