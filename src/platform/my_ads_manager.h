#pragma once
// Menu buttons into the ad bridge: an interstitial, the privacy text, customer service and
// more games.
#include "engine/core/core.h"

class myAdsManager : public dusk::Component {
    DUSK_COMPONENT(myAdsManager)
public:
    void ShowYs();
    void Privacy();
    void Connnectus();
    void MoreGame();
};
