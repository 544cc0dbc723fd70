#include "src/interaction/register_types.h"

#include "src/interaction/dynamic_object.h"

void registerGameInteractionTypes() { dusk::registerComponent<DynamicObject>(); }
