/*
 * Passes reflection on to ZombieAI and adds no fields of its own.
 */
#include "src/ai/zombie_ai1.h"

void ZombieAI1::reflect(dusk::Reflector<ZombieAI1>& r) { r.base<ZombieAI>(); }
