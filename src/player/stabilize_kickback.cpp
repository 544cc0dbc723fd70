/*
 * Turns the pivot's local rotation a fraction of the way to identity in each late update, and does
 * nothing while no pivot is set.
 */
#include "src/player/stabilize_kickback.h"

#include <algorithm>

void StabilizeKickback::reflect(dusk::Reflector<StabilizeKickback>& r) {
    r.field("returnSpeed", &StabilizeKickback::returnSpeed);
    r.field("myTransform", &StabilizeKickback::myTransform);
}

void StabilizeKickback::lateUpdate() {
    if (!myTransform) return;
    dusk::Transform& t = myTransform->transform();
    // At returnSpeed 2 a 0.02 s frame gives 0.04; the clamp prevents overshoot on long frames.
    const float k = std::clamp(returnSpeed * engine().time().deltaTime(), 0.0f, 1.0f);
    t.setLocalRotation(glm::slerp(t.localRotation(), glm::quat(1, 0, 0, 0), k));
}
