#include "src/ai/attack_trigger.h"

#include "engine/physics/collider.h"

void AttackTrigger::reflect(dusk::Reflector<AttackTrigger>& r) {
    r.field("PlayerInTrigger", &AttackTrigger::PlayerInTrigger);
}

// Stay rather than enter: a volume switched on around a standing player still notices him.
void AttackTrigger::onTriggerStay(dusk::Collider& other) {
    if (other.gameObject().compareTag("Player")) PlayerInTrigger = true;
}

void AttackTrigger::onTriggerExit(dusk::Collider& other) {
    if (other.gameObject().compareTag("Player")) PlayerInTrigger = false;
}
