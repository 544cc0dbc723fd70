#pragma once
// The rate-us panel: hidden on the very first start, shown on every later one until the
// player uses its rate button.
#include "engine/core/core.h"

#include <string>

class rateusmanager : public dusk::Component {
    DUSK_COMPONENT(rateusmanager)
public:
    std::string url;  // the store page, a setting of the build
    dusk::Ref<dusk::GameObject> pannel;

    void start() override;
    void rateus();
};
