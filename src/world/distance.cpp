#include "src/world/distance.h"

#include <glm/glm.hpp>

void Distance::update() {
    if (!textWarning || !player || !enemy) return;
    const float apart = glm::distance(player->transform().position(), enemy->transform().position());
    const bool near = apart < kWarningRange;
    if (textWarning->activeSelf() != near) textWarning->setActive(near);
}

void Distance::reflect(dusk::Reflector<Distance>& r) {
    r.field("textWarning", &Distance::textWarning);
    r.field("player", &Distance::player);
    r.field("enemy", &Distance::enemy);
}
