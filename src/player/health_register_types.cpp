/*
 * Registers the health component types with the engine in one call; a new health component needs
 * its own line here to be known by name.
 */
#include "src/player/health_register_types.h"

#include "src/player/camera_blood_effect.h"
#include "src/player/death_card.h"
#include "src/player/heal.h"
#include "src/player/health_manager.h"
#include "src/player/heart_beat.h"

void registerHealthTypes() {
    dusk::registerComponent<HealthManager>();
    dusk::registerComponent<Heal>();
    dusk::registerComponent<HeartBeat>();
    dusk::registerComponent<CameraBloodEffect>();
    dusk::registerComponent<DeathCard>();
}
