/*
 * Joins the timed prize notifications while enabled and logs the prize claimed. ClaimTimedReward
 * goes to the package, which calls back into OnClaimPrizeTimedRewards through the listener.
 */
#include "src/platform/integration_timed_rewards.h"

#include "src/platform/rewards_package.h"

void IntegrationTimedRewards::reflect(dusk::Reflector<IntegrationTimedRewards>& r) {
    r.method("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
    r.method("ClaimTimedReward", &IntegrationTimedRewards::ClaimTimedReward);
}

void IntegrationTimedRewards::onEnable() {
    listener_ = engine().system<RewardsPackage>().addTimedListener([this](int i) { OnClaimPrizeTimedRewards(i); });
}

// Pairs with onEnable: without the removal, the package would keep a function that points at this
// component.
void IntegrationTimedRewards::onDisable() {
    engine().system<RewardsPackage>().removeListener(listener_);
    listener_ = 0;
}

// The index counts from 0: 1 logs "Batteries: 1", and 2 throws before anything is logged.
void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
    const Reward& r = engine().system<RewardsPackage>().timedReward(index);
    dusk::Debug::Log(r.unit + ": " + std::to_string(r.amount));
}

void IntegrationTimedRewards::ClaimTimedReward(int index) { engine().system<RewardsPackage>().claimTimed(index); }
