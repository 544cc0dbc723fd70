// levelcheck CONTENT_DIR...: checks each content folder's asset registry (assets.json) and
// every level in it (the scenes of scenes.json and every file under levels/), and prints
// each fault as file:line:column. Template files that are placed are checked through the
// levels that place them.
// Exits 1 when any level is bad, 2 when it is used wrongly.
// levelcheck --types: lists every component type a level can name, with its fields.
#include "app/runner/game_types.h"
#include "engine/core/log.h"
#include "engine/platform/scene_manager.h"
#include "engine/core/reflect.h"
#include "engine/scene_io/content_registry.h"
#include "engine/scene_io/json_print.h"
#include "engine/scene_io/scene_json.h"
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
    for (auto& p : found)
        if (!dusk::isPlacedTemplateFile(p)) add(p);
    return out;
}

void listTypes() {
    for (const dusk::TypeInfo* t : dusk::TypeRegistry::instance().all()) {
        if (!t->isComponent || !t->create) continue;
        std::cout << t->name << (t->base ? " (a " + t->base->name + ")" : "") << "\n";
        for (auto& f : t->fields) {
            std::string def = dusk::printJson(dusk::valueToJson(f.defaultValue, f.type), true);
            std::cout << "  " << f.name << ": " << f.type.describe() << " = " << def << "\n";
        }
        for (auto& m : t->methods)
            std::cout << "  " << m.name << "(" << (m.argument ? m.argument->describe() : "") << ")\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: levelcheck CONTENT_DIR... | levelcheck --types\n";
        return 2;
    }
    dusk::Log::instance().setConsole(false);
    dusk::registerAllTypes();
    if (std::string(argv[1]) == "--types") {
        listTypes();
        return 0;
    }
    int errors = 0;
    size_t levels = 0;
    for (int i = 1; i < argc; ++i) {
        fs::path content = argv[i];
        if (!fs::is_directory(content)) {
            std::cerr << "levelcheck: " << content.string() << " is not a folder\n";
            return 2;
        }
        for (auto& issue : dusk::loadContentRegistry(content / "assets.json")) {
            std::cout << issue.text() << "\n";
            ++errors;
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
