/*
 * Each update shows the target exactly while the button is not interactable, and calls setActive
 * only when the state differs.
 */
#include "src/menu/show_while_locked.h"

using namespace dusk;

void ShowWhileLocked::reflect(Reflector<ShowWhileLocked>& r) {
    r.field("button", &ShowWhileLocked::button);
    r.field("target", &ShowWhileLocked::target);
}

void ShowWhileLocked::update() {
    if (!button || !target) return;
    const bool locked = !button->interactable;
    if (target->activeSelf() != locked) target->setActive(locked);
}
