/*
 * Measures the gap between two objects each frame, shows the warning object inside kWarningRange
 * and paces the rumble by the same distance. Once Died() has set enemyDown, update() returns
 * before measuring, so neither the warning nor the beat comes back.
 */
#include "src/world/distance.h"

#include "engine/platform/rumble.h"

#include <glm/glm.hpp>

#include <algorithm>

void Distance::update() {
    if (enemyDown || !textWarning || !player || !enemy) return;
    const float apart = glm::distance(player->transform().position(), enemy->transform().position());
    const bool near = apart < kWarningRange;
    // Touches the object only when its state has to change.
    if (textWarning->activeSelf() != near) textWarning->setActive(near);
    if (near) beat(apart);
    else nextBeat = 0.0f;
}

void Distance::Died() {
    enemyDown = true;
    if (textWarning && textWarning->activeSelf()) textWarning->setActive(false);
}

void Distance::beat(float apart) {
    if (!rumble) return;
    nextBeat -= engine().time().deltaTime();
    if (nextBeat > 0.0f) return;
    // At 2 metres closeness is 0.5, giving a beat every 0.725 seconds at strength 0.525.
    const float closeness = 1.0f - std::clamp(apart / kWarningRange, 0.0f, 1.0f);
    nextBeat = glm::mix(kSlowBeat, kFastBeat, closeness);
    engine().system<dusk::Rumble>().play(0.25f + 0.55f * closeness, 0.0f, 0.12f, "heartbeat");
}

void Distance::reflect(dusk::Reflector<Distance>& r) {
    r.field("textWarning", &Distance::textWarning);
    r.field("player", &Distance::player);
    r.field("enemy", &Distance::enemy);
    r.field("rumble", &Distance::rumble);
    r.field("enemyDown", &Distance::enemyDown);
    r.field("nextBeat", &Distance::nextBeat);
    r.method("Died", &Distance::Died);
}
