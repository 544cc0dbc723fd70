/*
 * Shows a card when the death record reports a death for the active scene, holds it, then fades it
 * out. The field shownFor is both clock and state: negative means no card is running, and update()
 * returns at once.
 */
#include "src/player/death_card.h"

#include "engine/platform/scene_manager.h"

#include <algorithm>

void DeathCard::reflect(dusk::Reflector<DeathCard>& r) {
    r.field("card", &DeathCard::card);
    r.field("group", &DeathCard::group);
    r.field("holdSeconds", &DeathCard::holdSeconds);
    r.field("fadeSeconds", &DeathCard::fadeSeconds);
    r.field("shownFor", &DeathCard::shownFor);
}

void DeathCard::start() {
    const std::string scene = engine().system<dusk::SceneManager>().activeSceneName();
    const bool died = engine().system<DeathRecord>().takeFor(scene);
    shownFor = died ? 0.0f : -1.0f;
    if (card) card->setActive(died);
    if (group) group->alpha = 1.0f;
}

void DeathCard::update() {
    if (shownFor < 0.0f) return;
    // Real seconds: a pause opened at once must not keep the card up behind it.
    shownFor += engine().time().unscaledDeltaTime();
    // Negative during the hold, which the clamp turns into full alpha. With a hold of 2 and a fade
    // of 1, 2.5 seconds give 0.5.
    const float fade = fadeSeconds > 0.0f ? (shownFor - holdSeconds) / fadeSeconds : 1.0f;
    if (group) group->alpha = 1.0f - std::clamp(fade, 0.0f, 1.0f);
    if (fade >= 1.0f) {
        shownFor = -1.0f;
        if (card) card->setActive(false);
    }
}
