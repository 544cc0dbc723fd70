/*
 * Finds the player's HealthManager from the main camera's root at start, then spends this object
 * on it when used.
 */
#include "src/player/heal.h"

#include "src/player/health_manager.h"

#include "engine/audio/audio_source.h"

void Heal::reflect(dusk::Reflector<Heal>& r) {
    r.field("HealAmout", &Heal::HealAmout);
    r.field("HealSound", &Heal::HealSound);
    r.field("hm", &Heal::hm);
    r.method("UseObject", &Heal::UseObject);
}

void Heal::start() {
    if (dusk::GameObject* camera = engine().findWithTag("MainCamera")) hm = camera->root().getComponent<HealthManager>();
}

void Heal::UseObject() {
    if (!hm) {
        dusk::Debug::LogError("Heal on '" + gameObject().path() + "': no HealthManager on the main camera's root object");
        return;
    }
    hm->ApplyHeal(HealAmout);
    // ApplyHeal does not change isMaximum, so the flag still tells whether this heal was refused;
    // a refused item stays in the world.
    if (hm->isMaximum) return;
    if (HealSound) dusk::playClipAtPoint(HealSound, transform().position(), 1.0f);
    engine().destroy(gameObject());
}
