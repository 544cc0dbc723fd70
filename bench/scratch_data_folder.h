#pragma once
// Benchmarks play levels as the game does, and the game keeps its config, preferences,
// remembered screen and quality and its events log in its data folder. A benchmark run on
// the player's own folder would time their settings instead of the defaults and append to
// their files, so each benchmark program works in a folder of its own, gone when it ends.
#include "engine/platform/application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace dusk::bench {

class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "duskhouse-bench-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) {
            std::fprintf(stderr, "benchmark: no scratch data folder could be made in the temporary folder; using %s\n",
                         Application::persistentDataPath().c_str());
            return;
        }
        path_ = pattern;
        Application::setPersistentDataPath(path_);
    }
    ~ScratchDataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

private:
    std::filesystem::path path_;
};

// One per program, made before main() runs.
inline const ScratchDataFolder scratchDataFolder;

}  // namespace dusk::bench
