/*
 * Strikes as the player leaves the volume: entering arms it, and leaving disarms it and calls the
 * brain's AttackPlayer.
 */
#include "src/ai/attack_triger.h"

#include "src/ai/zombie_ai.h"

#include "engine/physics/collider.h"

void attackTriger::reflect(dusk::Reflector<attackTriger>& r) {
    r.field("zombieai", &attackTriger::zombieai);
    r.field("enter", &attackTriger::enter);
}

void attackTriger::onTriggerEnter(dusk::Collider& other) {
    if (other.gameObject().compareTag("Player")) enter = true;
}

void attackTriger::onTriggerExit(dusk::Collider& other) {
    // An exit with no recorded entry strikes nothing.
    if (!other.gameObject().compareTag("Player") || !enter) return;
    enter = false;
    if (zombieai) zombieai->AttackPlayer();
}
