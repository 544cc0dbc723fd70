/*
 * Registers the firearm component class with the engine.
 */
#include "src/weapons/register_types.h"

#include "src/weapons/weapon_controller.h"

void registerGameWeaponTypes() { dusk::registerComponent<WeaponController>(); }
