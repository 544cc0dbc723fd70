#include "src/world/trigger_event.h"

#include "src/world/player_collider.h"

void TriggerEvent::onTriggerEnter(dusk::Collider& other) {
    if (isPlayed || !isPlayerCollider(other)) return;
    // Spent before the calls run: a call that fails or re-enters must not fire it again.
    isPlayed = true;
    triggerEvent.invoke();
}

void TriggerEvent::reflect(dusk::Reflector<TriggerEvent>& r) {
    r.field("triggerEvent", &TriggerEvent::triggerEvent);
    r.field("isPlayed", &TriggerEvent::isPlayed);
}
