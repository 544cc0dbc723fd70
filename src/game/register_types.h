#pragma once
// Makes the game core's components known by name to level files, the inspector and the
// console.
void registerGameCoreTypes();
// The config store, the game manager and the key lookup together.
void registerGameSpineTypes();
