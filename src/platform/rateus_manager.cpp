/*
 * Steps a panel through the stored "varible" number: start() hides it at 0 and shows it at 1, and
 * rateus() sets 2.
 */
#include "src/platform/rateus_manager.h"

#include "engine/platform/preference_store.h"
#include "src/platform/store_pages.h"

void rateusmanager::reflect(dusk::Reflector<rateusmanager>& r) {
    r.field("url", &rateusmanager::url);
    r.field("pannel", &rateusmanager::pannel);
    r.method("rateus", &rateusmanager::rateus);
}

void rateusmanager::start() {
    auto& prefs = engine().system<dusk::PreferenceStore>();
    int state = prefs.GetInt("varible", 0);
    if (state == 1) {
        if (pannel) pannel->setActive(true);
    } else if (state == 0) {
        if (pannel) pannel->setActive(false);
        // Saved for the next start; this one has already chosen its branch, so the panel stays
        // hidden now.
        prefs.SetInt("varible", 1);
    }
}

void rateusmanager::rateus() {
    openStorePage(engine(), url);
    engine().system<dusk::PreferenceStore>().SetInt("varible", 2);
}
