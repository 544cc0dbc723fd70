#include "tests/fuzz/fuzz_support.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"

#include <cstdlib>
#include <unistd.h>

namespace dusk::fuzz {

const std::filesystem::path& freshDataFolder() {
    static const std::filesystem::path root = [] {
        // Inputs make the game log on every run; the fuzzer's own report is what matters.
        Log::instance().setConsole(false);
        // Every save syncs its file to disk; in memory (/dev/shm) that costs nothing, and the
        // fuzzer runs a hundred times faster.
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                 : std::filesystem::temp_directory_path();
        std::string pattern = (base / "duskhouse-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::filesystem::path p = pattern;
        Application::setPersistentDataPath(p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Application::persistentDataPath(), ec);
        });
        return p;
    }();
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(root, ec)) std::filesystem::remove_all(entry.path(), ec);
    return root;
}

}  // namespace dusk::fuzz
