#pragma once
// The kind of an item decides what Use and Combine do with it in the inventory.
#include "engine/core/reflect.h"

enum class itemType { Normal = 0, Heal = 1, Light = 2, Battery = 3, Weapon = 4, WeaponAssembly = 5, Bullets = 6 };

DUSK_ENUM(itemType, {"Normal", itemType::Normal}, {"Heal", itemType::Heal}, {"Light", itemType::Light},
          {"Battery", itemType::Battery}, {"Weapon", itemType::Weapon},
          {"WeaponAssembly", itemType::WeaponAssembly}, {"Bullets", itemType::Bullets})
