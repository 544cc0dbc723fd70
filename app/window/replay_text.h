#pragma once
// Replays as text, one change per line, stamped with its frame.
#include "engine/input/input.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dusk::window {

std::string replayText(const std::vector<InputEvent>& events);
bool writeReplayFile(const std::filesystem::path& file, const std::vector<InputEvent>& events);

}  // namespace dusk::window
