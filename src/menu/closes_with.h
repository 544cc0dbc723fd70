#pragma once
// Closes panels when the panel they were opened from goes away: in a level the options open
// over the pause menu, and the pause ending (Escape, Resume) must not leave them on screen
// over a game that has locked the cursor again.
#include "engine/core/core.h"

#include <vector>

class ClosesWith : public dusk::Component {
    DUSK_COMPONENT(ClosesWith)
public:
    dusk::Ref<dusk::GameObject> watched;
    std::vector<dusk::Ref<dusk::GameObject>> panels;

    void lateUpdate() override;
};
