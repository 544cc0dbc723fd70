/*
 * Hands out the level's whole settings block as a map.
 */
#include "engine/platform/level_settings.h"

namespace dusk {

const ValueMap& LevelSettings::all() const { return settings_.asMap(); }

}  // namespace dusk
