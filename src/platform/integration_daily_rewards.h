#pragma once
// Listens to the rewards package's daily prizes while enabled and logs what a claim hands
// out; the game grants nothing of its own for it.
#include "engine/core/core.h"

class IntegrationDailyRewards : public dusk::Component {
    DUSK_COMPONENT(IntegrationDailyRewards)
public:
    void onEnable() override;
    void onDisable() override;
    void OnClaimPrizeDailyRewards(int day);
    void ClaimDailyReward(int day);

private:
    int listener_ = 0;
};
