#pragma once
// The timed- and daily-rewards package as the desktop build has it: a fixed table of
// prizes and the prize-claimed notifications the game's listeners join. A phone build puts
// the store's own package behind the same calls.
#include "engine/core/engine.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct Reward {
    std::string unit;
    int amount = 0;
};

class RewardsPackage : public dusk::EngineSystem {
public:
    using Listener = std::function<void(int)>;

    explicit RewardsPackage(dusk::Engine&);

    std::vector<Reward> timed;  // by reward index
    std::vector<Reward> daily;  // by day

    // Out of range: an error naming the index, no reward.
    const Reward& timedReward(int index) const;
    const Reward& dailyReward(int day) const;

    int addTimedListener(Listener f);
    int addDailyListener(Listener f);
    void removeListener(int id);

    // What the package's own claim button does.
    void claimTimed(int index);
    void claimDaily(int day);

private:
    struct Entry {
        bool daily = false;
        Listener f;
    };
    std::map<int, Entry> listeners_;
    int next_ = 1;
};
