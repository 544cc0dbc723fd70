/*
 * Keeps the data folder in one function-local static, filled with the default on first use and
 * replaceable afterwards.
 */
#include "engine/platform/application.h"

#include <cstdlib>

namespace dusk {

namespace {
std::filesystem::path& current() {
    static std::filesystem::path p = Application::defaultDataPath();
    return p;
}
}  // namespace

std::filesystem::path Application::defaultDataPath() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "duskhouse";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "duskhouse";
    return std::filesystem::current_path() / "duskhouse-data";
}

// Returned by reference, so a held result changes with setPersistentDataPath.
const std::filesystem::path& Application::persistentDataPath() { return current(); }

void Application::setPersistentDataPath(std::filesystem::path p) { current() = std::move(p); }

const std::string& Application::version() {
    static const std::string v = "0.1";
    return v;
}

}  // namespace dusk
