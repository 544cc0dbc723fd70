#pragma once
// Makes the input components (the key lookup, the controls page and its readers) known by name.
void registerGameInputTypes();
