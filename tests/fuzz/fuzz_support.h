#pragma once
// What the fuzzing targets share: a private data folder for the run, and the check that
// turns a broken round trip into a finding.
#include "tests/fuzz/fuzz_targets.h"

#include <filesystem>
#include <string>

namespace dusk::fuzz {

// A data folder of this process's own, made on first use and emptied for each input, so
// every input starts from the same disk. The game's data path points at it.
const std::filesystem::path& freshDataFolder();

inline void require(bool holds, const std::string& what) {
    if (!holds) throw RoundTripBroken(what);
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace dusk::fuzz
