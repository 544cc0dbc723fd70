#include "src/ai/waypoint_group.h"

void WaypointGroup::reflect(dusk::Reflector<WaypointGroup>& r) {
    r.field("waypoints", &WaypointGroup::waypoints);
    r.field("childWays", &WaypointGroup::childWays);
}

void WaypointGroup::start() { refresh(); }
void WaypointGroup::update() { refresh(); }

void WaypointGroup::refresh() {
    const auto& children = gameObject().children();
    // A count the level wrote out of step with the list starts the route afresh.
    if (children.size() < waypoints.size() || childWays < 0 || static_cast<size_t>(childWays) != waypoints.size()) {
        waypoints.clear();
        childWays = 0;
    }
    while (static_cast<size_t>(childWays) < children.size()) {
        waypoints.emplace_back(children[static_cast<size_t>(childWays)]);
        ++childWays;
    }
}
