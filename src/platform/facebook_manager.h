#pragma once
// A link button to the game's page.
#include "engine/core/core.h"

#include <string>

class FacebookManager : public dusk::Component {
    DUSK_COMPONENT(FacebookManager)
public:
    std::string URL;

    void openlink();
};
