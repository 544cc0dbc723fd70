#include "src/input/register_types.h"

#include "src/input/default_bindings.h"
#include "src/input/input_manager.h"

void registerGameInputTypes() {
    dusk::registerComponent<InputManager>();
    dusk::registerComponent<DefaultBindings>();
}
