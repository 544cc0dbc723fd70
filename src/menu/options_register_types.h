#pragma once
// Makes the options menu's components known by name to level files and the console.
void registerGameOptionsTypes();
