/*
 * Joins the daily prize notifications while enabled and logs the prize claimed. ClaimDailyReward
 * goes to the package, which calls back into OnClaimPrizeDailyRewards through the listener.
 */
#include "src/platform/integration_daily_rewards.h"

#include "src/platform/rewards_package.h"

void IntegrationDailyRewards::reflect(dusk::Reflector<IntegrationDailyRewards>& r) {
    r.method("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
    r.method("ClaimDailyReward", &IntegrationDailyRewards::ClaimDailyReward);
}

void IntegrationDailyRewards::onEnable() {
    listener_ = engine().system<RewardsPackage>().addDailyListener([this](int d) { OnClaimPrizeDailyRewards(d); });
}

// The listener captures this component, so it has to leave here; 0 is free as "none" because ids
// start at 1.
void IntegrationDailyRewards::onDisable() {
    engine().system<RewardsPackage>().removeListener(listener_);
    listener_ = 0;
}

// Days count from 0: day 1 logs "Coins: 100".
void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    const Reward& r = engine().system<RewardsPackage>().dailyReward(day);
    dusk::Debug::Log(r.unit + ": " + std::to_string(r.amount));
}

void IntegrationDailyRewards::ClaimDailyReward(int day) { engine().system<RewardsPackage>().claimDaily(day); }
