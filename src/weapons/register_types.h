#pragma once
// Makes the firearm known by name to level files, the inspector and the console.
void registerGameWeaponTypes();
