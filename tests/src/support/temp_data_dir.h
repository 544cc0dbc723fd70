/*
 * Gives a test a data folder of its own by making a unique directory, pointing the application's
 * data path at it and resetting the shared config state, then undoing this on destruction.
 * Anything that reads the data path must be created after it.
 */
#pragma once
// A fresh application data folder per test, and a config store that starts empty.
#include "src/config/config_manager.h"

#include "engine/platform/application.h"
#include "engine/platform/files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace spine_test {

class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "duskhouse-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        // mkdtemp writes the chosen name over the X's in place, so the path is taken only after
        // the call.
        root_ = pattern;
        dusk::Application::setPersistentDataPath(root_);
        Kelvane::Configuration::ConfigManager::ResetSharedState();
    }
    ~TempDataDir() {
        Kelvane::Configuration::ConfigManager::ResetSharedState();
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would remove the same folder a second time, while the other object still used it.
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path configPath(const std::string& name) const { return root_ / "Data" / (name + ".cfg"); }
    void writeConfig(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(root_ / "Data");
        dusk::files::writeText(configPath(name), text);
    }
    std::string readConfig(const std::string& name) const {
        return dusk::files::readText(configPath(name)).value_or("<missing>");
    }

private:
    std::filesystem::path root_;
};

}  // namespace spine_test
