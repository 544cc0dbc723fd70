#pragma once
// The content registry: content/assets.json names the asset files levels refer to, kind by
// kind, with paths relative to the content folder:
//   {"Material": {"Wall": "materials/wall.json"}, "AudioClip": {"creak": "sounds/creak.wav"}}
// Assets made in code (the primitive meshes, generated sounds) need no entry.
#include "engine/scene_io/level_error.h"

#include <filesystem>
#include <vector>

namespace dusk {

// Maps every good entry in Assets; returns the faults (a missing file, a bad entry), each
// with its line and column. A missing registry file is no fault: there is nothing to map.
// The registry's folder becomes the game's content folder (see contentFolder).
std::vector<LevelIssue> loadContentRegistry(const std::filesystem::path& file);

// The content folder of the last registry loaded (empty before one is): levels may place
// template files from it as well as from their own folder.
const std::filesystem::path& contentFolder();

}  // namespace dusk
