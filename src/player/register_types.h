#pragma once
// Makes the player's components known by name to level files, the inspector and the console.
void registerGamePlayerTypes();
