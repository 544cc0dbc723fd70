#pragma once
// JSON text the way people read it: short lists of numbers on one line, and numbers that
// came from floats written with the fewest digits that read back the same (0.1, not
// 0.10000000149011612).
#include "engine/scene_io/json_document.h"

#include <string>

namespace dusk {

// Indented over several lines, or `compact` on one line (inspector dumps).
std::string printJson(const Json& j, bool compact = false);

}  // namespace dusk
