#include "src/ai/hurt_reaction.h"

#include "src/ai/npc_health.h"

void HurtReaction::reflect(dusk::Reflector<HurtReaction>& r) {
    r.field("animator", &HurtReaction::animator);
    r.field("hurtTrigger", &HurtReaction::hurtTrigger);
    r.field("health", &HurtReaction::health);
    r.method("ApplyDamage", &HurtReaction::ApplyDamage);
}

void HurtReaction::awake() {
    if (!health) health = gameObject().getComponent<NPCHealth>();
    if (!animator) animator = gameObject().getComponent<dusk::Animator>();
}

void HurtReaction::ApplyDamage(int) {
    if (!animator || (health && health->Health <= 0)) return;
    animator->setTrigger(hurtTrigger);
}
