#pragma once
// Makes the world's puzzles and props (keypads, power, switches and lamps) known by name to
// level files, the inspector and the console.
void registerGameWorldTypes();
