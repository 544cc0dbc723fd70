/*
 * Registers the five input component types in one call; a new input component must be added here
 * to be known by name.
 */
#include "src/input/register_types.h"

#include "src/input/controls_helper.h"
#include "src/input/example_input.h"
#include "src/input/input_controller.h"
#include "src/input/input_manager.h"

void registerGameInputTypes() {
    dusk::registerComponent<InputManager>();
    dusk::registerComponent<ControlsHelper>();
    dusk::registerComponent<InputController>();
    dusk::registerComponent<ExampleInput>();
    dusk::registerComponent<ExampleInputManager>();
}
