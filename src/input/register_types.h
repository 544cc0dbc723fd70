#pragma once
// Makes the input components (the key lookup, the default bindings) known by name.
void registerGameInputTypes();
