#pragma once
// Where the game keeps its data: $XDG_DATA_HOME/duskhouse (default ~/.local/share/duskhouse),
// or the folder given with --data-dir. Config files live in its "Data" folder, the
// preference store and the events log beside it.
#include <filesystem>
#include <string>

namespace dusk {

class Application {
public:
    static const std::filesystem::path& persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path p);
    static std::filesystem::path defaultDataPath();
    // The game's version, shown in menus and logs.
    static const std::string& version();
};

}  // namespace dusk
