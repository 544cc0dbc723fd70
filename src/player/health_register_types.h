#pragma once
// Makes the health components known by name to level files, the inspector and the console.
void registerHealthTypes();
