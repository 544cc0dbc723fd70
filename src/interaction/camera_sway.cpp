/*
 * Walks child indices 0, 1, 0, 0 down from the camera object, and searches below it when that path
 * yields no sway.
 */
#include "src/interaction/camera_sway.h"

DelayEffect* CameraSway(const dusk::GameObject& cameraObject) {
    const dusk::GameObject* o = &cameraObject;
    for (size_t index : {0u, 1u, 0u, 0u}) {
        o = o ? o->child(index) : nullptr;
    }
    if (o) {
        if (auto* sway = o->getComponent<DelayEffect>()) return sway;
    }
    return cameraObject.getComponentInChildren<DelayEffect>(true);
}
