#pragma once
// The monster and its support objects, for level files.
namespace dusk {
void registerGameAiTypes();
}
