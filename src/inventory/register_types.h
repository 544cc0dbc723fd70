#pragma once
// Makes the item and inventory components known by name to level files, the inspector and
// the console.
void registerGameInventoryTypes();
