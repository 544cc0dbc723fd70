/*
 * Schedules its own object for destruction, destroyAfter seconds after it starts.
 */
#include "src/world/destroy_after.h"

void DestroyAfter::start() { engine().destroy(gameObject(), destroyAfter); }

void DestroyAfter::reflect(dusk::Reflector<DestroyAfter>& r) { r.field("destroyAfter", &DestroyAfter::destroyAfter); }
