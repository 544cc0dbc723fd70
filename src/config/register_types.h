#pragma once
// Makes the config front-ends known by name to level files and the console.
void registerGameConfigTypes();
