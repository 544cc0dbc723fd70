#pragma once
// Asset files written as JSON (materials, animation clips): read into a Value so the
// record's own reflection decodes it with the same rules as a level file.
#include "engine/core/value.h"

#include <filesystem>

namespace dusk {

// Throws std::runtime_error with the position of a syntax error.
Value readJsonValueFile(const std::filesystem::path& file);

}  // namespace dusk
