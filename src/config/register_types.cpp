/*
 * Registers the two config components with the engine in a single call.
 */
#include "src/config/register_types.h"

#include "src/config/config_action_manager.h"
#include "src/config/example_serialize.h"

void registerGameConfigTypes() {
    dusk::registerComponent<ConfigActionManager>();
    dusk::registerComponent<ExampleSerialize>();
}
