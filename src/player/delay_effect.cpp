/*
 * Each frame eases the object toward its rest position shifted against the mouse movement, by at
 * most maxAmount on each axis. start() takes that rest position from where the object then stands.
 */
#include "src/player/delay_effect.h"

#include <algorithm>

void DelayEffect::reflect(dusk::Reflector<DelayEffect>& r) {
    r.field("amount", &DelayEffect::amount);
    r.field("maxAmount", &DelayEffect::maxAmount);
    r.field("smooth", &DelayEffect::smooth);
    r.field("def", &DelayEffect::def);
    r.field("isEnabled", &DelayEffect::isEnabled);
}

void DelayEffect::start() {
    def = transform().localPosition();
    isEnabled = true;
}

void DelayEffect::update() {
    auto& in = engine().input();
    if (in.cursorLockState() != dusk::CursorLockMode::Locked || !isEnabled) return;
    const float x = std::clamp(-in.getAxis("Mouse X") * amount, -maxAmount, maxAmount);
    const float y = std::clamp(-in.getAxis("Mouse Y") * amount, -maxAmount, maxAmount);
    // With smooth 3 and a 0.02 s frame, t is 0.06; the cap at 1 keeps a long frame from
    // overshooting.
    const float t = std::clamp(smooth * engine().time().deltaTime(), 0.0f, 1.0f);
    transform().setLocalPosition(glm::mix(transform().localPosition(), def + glm::vec3(x, y, 0.0f), t));
}
