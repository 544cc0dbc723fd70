#pragma once
// A word that explains a locked button ("Escape the house to open the yard.") stays only
// while the button is locked: once progress opens it, the word would read as a lie.
#include "engine/core/core.h"
#include "engine/ui/button.h"

class ShowWhileLocked : public dusk::Component {
    DUSK_COMPONENT(ShowWhileLocked)
public:
    dusk::Ref<dusk::Button> button;
    dusk::Ref<dusk::GameObject> target;  // not the object this component is on: it would stop itself

    void update() override;
};
