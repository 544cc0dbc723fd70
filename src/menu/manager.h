#pragma once
// The main menu's choices and progress: which of the four monsters hunts the player (the
// first always free, the others once their wait since the first launch is over, with a
// countdown on each locked button) and whether the level button opens.
#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <string>

class Manager : public dusk::Component {
    DUSK_COMPONENT(Manager)
public:
    // 10,000,000 ticks a second, counted from 0001-01-01.
    static constexpr std::uint64_t kTicksPerSecond = 10'000'000;

    dusk::Ref<dusk::GameObject> piggyselected, spongselected, sirenselected, grandpaselected;
    dusk::Ref<dusk::Button> rodav, vevaz, vidazuz;
    dusk::Ref<dusk::Text> timespong, timesiren, timegrandpa;
    float spongtime = 600.0f;
    float sirentime = 3600.0f;
    float grandpatime = 86400.0f;
    dusk::Ref<dusk::Button> level1;
    int characterselected = 0;
    int level = 0;
    // The store's pages for a review and for more games; empty opens nothing.
    std::string reviewAddress;
    std::string moreAppsAddress;

    std::uint64_t lasttime = 0;
    std::uint64_t timesaved = 0;

    void start() override;
    void update() override;

    void SelectCharacter(int character);
    void deletpref();
    void Quit();
    void GetReview();
    void MoreApp();

    // Now, in ticks, from the game's wall clock.
    std::uint64_t nowTicks() const;
    // "01:02:05" for 3725 seconds left: hours and minutes each modulo 60.
    static std::string countdownText(float unlockTime, int elapsedSeconds);
};
