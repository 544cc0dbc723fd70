#pragma once
// The monster's route: the children of this object in their order. Children added at run
// time join the route; removing one rebuilds it.
#include "engine/core/core.h"

#include <vector>

class WaypointGroup : public dusk::Component {
    DUSK_COMPONENT(WaypointGroup)
public:
    std::vector<dusk::Ref<dusk::GameObject>> waypoints;
    int childWays = 0;

    // Also at start, so the route exists before any monster's first frame.
    void start() override;
    void update() override;

private:
    void refresh();
};
