/*
 * Makes `ItemGO` and the `activeState` query reachable by name.
 */
#include "src/inventory/active_state.h"

void ActiveState::reflect(dusk::Reflector<ActiveState>& r) {
    r.field("ItemGO", &ActiveState::ItemGO);
    r.method("activeState", &ActiveState::activeState);
}
