/*
 * Each late update switches off the listed panels while the watched object is inactive, itself or
 * through a parent.
 */
#include "src/menu/closes_with.h"

void ClosesWith::reflect(dusk::Reflector<ClosesWith>& r) {
    r.field("watched", &ClosesWith::watched);
    r.field("panels", &ClosesWith::panels);
}

void ClosesWith::lateUpdate() {
    if (!watched || watched->activeInHierarchy()) return;
    for (auto& panel : panels)
        if (panel && panel->activeSelf()) panel->setActive(false);
}
