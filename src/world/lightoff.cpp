/*
 * Sets its light object active or inactive as a collider tagged Player enters or leaves; other
 * colliders change nothing, nor does an unset light.
 */
#include "src/world/lightoff.h"

#include "engine/physics/collider.h"

void lightoff::onTriggerEnter(dusk::Collider& other) { show(other, true); }
void lightoff::onTriggerExit(dusk::Collider& other) { show(other, false); }

void lightoff::show(dusk::Collider& other, bool on) {
    if (light && other.gameObject().compareTag("Player")) light->setActive(on);
}

void lightoff::reflect(dusk::Reflector<lightoff>& r) { r.field("light", &lightoff::light); }
