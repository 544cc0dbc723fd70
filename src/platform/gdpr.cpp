/*
 * Shows the consent panel at start while the stored "Gdpr" number is 0, and saves the player's
 * answer before hiding the panel.
 */
#include "src/platform/gdpr.h"

#include "engine/platform/preference_store.h"

void Gdpr::reflect(dusk::Reflector<Gdpr>& r) {
    r.field("gdprpanel", &Gdpr::gdprpanel);
    r.method("Personalizedads", &Gdpr::Personalizedads);
    r.method("Nonpersonalizedads", &Gdpr::Nonpersonalizedads);
}

void Gdpr::start() {
    if (gdprpanel) gdprpanel->setActive(engine().system<dusk::PreferenceStore>().GetInt("Gdpr", 0) == 0);
}

// The answer is saved even when no panel is set; only the hiding depends on it.
void Gdpr::Personalizedads() {
    engine().system<dusk::PreferenceStore>().SetInt("Gdpr", 1);
    if (gdprpanel) gdprpanel->setActive(false);
}

void Gdpr::Nonpersonalizedads() {
    engine().system<dusk::PreferenceStore>().SetInt("Gdpr", 0);
    if (gdprpanel) gdprpanel->setActive(false);
}
