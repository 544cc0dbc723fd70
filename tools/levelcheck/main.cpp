// levelcheck CONTENT_DIR...: checks every level under each content folder (the scenes of
// scenes.json and every file under levels/) and prints each fault as file:line:column.
// Exits 1 when any level is bad, 2 when it is used wrongly.
#include "app/runner/game_types.h"
#include "engine/core/log.h"
#include "engine/platform/scene_manager.h"
#include "engine/scene_io/level_file.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

namespace fs = std::filesystem;

namespace {

// The levels a content folder holds: its build list's files, then every .json under levels/.
std::vector<fs::path> levelsIn(const fs::path& content, int& errors) {
    std::set<fs::path> seen;
    std::vector<fs::path> out;
    auto add = [&](const fs::path& p) {
        if (seen.insert(p.lexically_normal()).second) out.push_back(p.lexically_normal());
    };
    fs::path list = content / "scenes.json";
    if (fs::exists(list)) {
        dusk::Engine engine;
        dusk::SceneManager scenes(engine);
        try {
            scenes.loadBuildList(list);
            for (auto& s : scenes.buildList()) {
                if (s.file.empty()) continue;
                if (!fs::exists(s.file)) {
                    std::cout << list.string() << ": scene '" << s.name << "': no level file " << s.file.string() << "\n";
                    ++errors;
                    continue;
                }
                add(s.file);
            }
        } catch (const std::exception& e) {
            std::cout << e.what() << "\n";
            ++errors;
        }
    }
    std::vector<fs::path> found;
    std::error_code ec;
    if (fs::is_directory(content / "levels"))
        for (auto& e : fs::recursive_directory_iterator(content / "levels", ec))
            if (e.is_regular_file() && e.path().extension() == ".json") found.push_back(e.path());
    std::sort(found.begin(), found.end());
    for (auto& p : found) add(p);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: levelcheck CONTENT_DIR...\n";
        return 2;
    }
    dusk::Log::instance().setConsole(false);
    dusk::registerAllTypes();
    int errors = 0;
    size_t levels = 0;
    for (int i = 1; i < argc; ++i) {
        fs::path content = argv[i];
        if (!fs::is_directory(content)) {
            std::cerr << "levelcheck: " << content.string() << " is not a folder\n";
            return 2;
        }
        for (auto& level : levelsIn(content, errors)) {
            ++levels;
            for (auto& issue : dusk::checkLevelFile(level)) {
                std::cout << issue.text() << "\n";
                ++errors;
            }
        }
    }
    std::cout << "levelcheck: " << levels << " level" << (levels == 1 ? "" : "s") << ", " << errors << " error"
              << (errors == 1 ? "" : "s") << "\n";
    return errors ? 1 : 0;
}
