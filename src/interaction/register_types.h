#pragma once
// Makes the interaction components known by name to level files, the inspector and the
// console.
void registerGameInteractionTypes();
