/*
 * Picks the monster's reaction to a hit from the health left after it: the hurt trigger for a
 * survivor, the death clip for a dead one.
 */
#include "src/ai/hurt_reaction.h"

#include "src/ai/npc_health.h"

void HurtReaction::reflect(dusk::Reflector<HurtReaction>& r) {
    r.field("animator", &HurtReaction::animator);
    r.field("hurtTrigger", &HurtReaction::hurtTrigger);
    r.field("health", &HurtReaction::health);
    r.field("death", &HurtReaction::death);
    r.field("deathClip", &HurtReaction::deathClip);
    r.method("ApplyDamage", &HurtReaction::ApplyDamage);
}

void HurtReaction::awake() {
    // References already set are kept; only empty ones are filled from this object.
    if (!health) health = gameObject().getComponent<NPCHealth>();
    if (!animator) animator = gameObject().getComponent<dusk::Animator>();
    if (!death) death = gameObject().getComponent<dusk::Animation>();
}

// The amount is ignored, since only the remaining health decides. Without a health component,
// every hit counts as survived.
void HurtReaction::ApplyDamage(int) {
    if (health && health->Health <= 0) {
        // Shots into the body on the floor do not start the fall again.
        if (death && !death->isPlaying(deathClip)) death->play(deathClip);
        return;
    }
    if (animator) animator->setTrigger(hurtTrigger);
}
