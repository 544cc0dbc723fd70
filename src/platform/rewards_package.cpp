/*
 * Looks prizes up in two fixed tables and tells listeners about claims. Timed and daily listeners
 * share one map and one id counter, with a flag to tell them apart, so a single removeListener
 * serves both. A claim passes its number on unchecked; the range is tested when a listener asks
 * for the reward.
 */
#include "src/platform/rewards_package.h"

#include <stdexcept>

RewardsPackage::RewardsPackage(dusk::Engine&)
    : timed{{"Coins", 100}, {"Batteries", 1}},
      daily{{"Coins", 50}, {"Coins", 100}, {"Batteries", 1}, {"Coins", 150}, {"Coins", 200}, {"Batteries", 2}, {"Coins", 500}} {}

namespace {
// Positions count from 0, so with seven daily prizes 6 is the last and 7 throws.
const Reward& pick(const std::vector<Reward>& list, int i, const char* what) {
    if (i < 0 || i >= static_cast<int>(list.size()))
        throw std::out_of_range(std::string("no ") + what + " reward " + std::to_string(i) + " (there are " +
                                std::to_string(list.size()) + ")");
    return list[static_cast<size_t>(i)];
}
}  // namespace

const Reward& RewardsPackage::timedReward(int index) const { return pick(timed, index, "timed"); }
const Reward& RewardsPackage::dailyReward(int day) const { return pick(daily, day, "daily"); }

int RewardsPackage::addTimedListener(Listener f) {
    listeners_[next_] = {false, std::move(f)};
    return next_++;
}

int RewardsPackage::addDailyListener(Listener f) {
    listeners_[next_] = {true, std::move(f)};
    return next_++;
}

// Erasing an id that is not in the map does nothing, so removing twice is harmless.
void RewardsPackage::removeListener(int id) { listeners_.erase(id); }

void RewardsPackage::claimTimed(int index) {
    auto copy = listeners_;  // a listener may leave while it is told
    for (auto& [id, e] : copy)
        if (!e.daily) e.f(index);
}

void RewardsPackage::claimDaily(int day) {
    // Because the round runs on a copy, a listener that joins during it is first told at the next
    // claim.
    auto copy = listeners_;
    for (auto& [id, e] : copy)
        if (e.daily) e.f(day);
}
