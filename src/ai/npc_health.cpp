/*
 * Counts the monster's hit points and switches its body between animated and limp. awake collects
 * the bones, start puts them in the living state, ApplyDamage only subtracts, and update carries
 * out the death once it finds no health left. Ragdoll is the shared switch for brain, bones and
 * capsule.
 */
#include "src/ai/npc_health.h"

#include "src/ai/zombie_ai.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

void NPCHealth::reflect(dusk::Reflector<NPCHealth>& r) {
    r.field("Hips", &NPCHealth::Hips);
    r.field("Health", &NPCHealth::Health);
    r.field("HtAudio", &NPCHealth::HtAudio);
    r.field("soundGroup", &NPCHealth::soundGroup);
    r.field("HtCaption", &NPCHealth::HtCaption);
    r.field("RigidbodyCache", &NPCHealth::RigidbodyCache);
    r.field("ai", &NPCHealth::ai);
    r.field("key", &NPCHealth::key);
    r.field("damageTaken", &NPCHealth::damageTaken);
    r.field("deathAnnounced", &NPCHealth::deathAnnounced);
    r.method("ApplyDamage", &NPCHealth::ApplyDamage);
    r.method("Ragdoll", &NPCHealth::Ragdoll);
}

void NPCHealth::awake() {
    // The list is also a reflected field and may already hold entries, so it is rebuilt from Hips.
    RigidbodyCache.clear();
    if (Hips)
        for (auto* body : Hips->getComponentsInChildren<dusk::Rigidbody>(true)) RigidbodyCache.emplace_back(body);
    ai = gameObject().getComponent<ZombieAI>();
}

void NPCHealth::start() {
    // Relies on awake having filled the bone list and the brain reference.
    Ragdoll(false);
    // The player walks through the bones; only the monster's own capsule stops him.
    dusk::GameObject* camera = engine().findWithTag("MainCamera");
    // The player's collider is taken from the root object above the main camera, not looked up by
    // the Player tag.
    dusk::Collider* playerCollider = camera ? camera->root().getComponent<dusk::Collider>() : nullptr;
    if (!playerCollider) return;
    auto& physics = engine().system<dusk::PhysicsWorld>();
    for (auto& body : RigidbodyCache)
        if (body)
            if (auto* bone = body->gameObject().getComponent<dusk::Collider>()) physics.ignoreCollision(*playerCollider, *bone);
}

void NPCHealth::update() {
    if (Health > 0) return;
    // Overkill is levelled to zero: 10 health less 25 damage gives -15, stored as 0 here. This
    // part runs on every update of a dead monster, so deathAnnounced is what keeps the message to
    // one.
    Health = 0;
    Ragdoll(true);
    if (key) key->setActive(true);
    // The pieces that warn of the monster (the racing heart) stand down for a dead one.
    if (!deathAnnounced) {
        deathAnnounced = true;
        gameObject().sendMessage("Died");
    }
}

void NPCHealth::ApplyDamage(int damage) {
    // Hits on a dead monster change nothing and make no sound.
    if (Health <= 0) return;
    Health -= damage;
    damageTaken = true;
    if (HtAudio) dusk::playClipAtPoint(HtAudio, transform().position(), 1.0f, {soundGroup, HtCaption, std::nullopt});
}

void NPCHealth::Ragdoll(bool enabled) {
    // The brain takes the opposite flag: a limp body means a stopped brain.
    if (ai) ai->StateMachine(!enabled);
    dusk::Collider* own = gameObject().getComponent<dusk::Collider>();
    for (auto& body : RigidbodyCache) {
        if (!body) continue;
        // Limp bones are moved by physics and collide as solid bodies; otherwise they are
        // kinematic triggers that leave movement to the animation.
        body->isKinematic = !enabled;
        body->useGravity = enabled;
        if (auto* bone = body->gameObject().getComponent<dusk::Collider>()) bone->isTrigger = !enabled;
    }
    // The capsule is off while the body is limp, so it does not go on blocking the spot where the
    // monster stood.
    if (own) own->setEnabled(!enabled);
}
