#pragma once
// The options menu's way to the config store in the main menu, where there is no game
// manager: it sets the store up on the remembered or the configured file when it starts,
// forwards reads and writes, and opens a one-second refresh window after the general
// settings were applied.
#include "src/config/config_manager.h"
#include "src/config/parse_primitives.h"

#include "engine/core/core.h"

#include <optional>
#include <string>
#include <vector>

class ConfigActionManager : public dusk::Component {
    DUSK_COMPONENT(ConfigActionManager)
public:
    // ---- set in the level
    std::string ConfigName = "GameConfig";
    bool showDebug = false;

    // ---- set by the component
    Kelvane::Configuration::ConfigManager config;
    Kelvane::Parser::ParsePrimitives parser;
    std::vector<std::string> ConfigKeys;
    std::string configName;
    bool UsePlayerPrefs = false;
    bool refreshStatus = false;

    void start() override;

    std::optional<std::string> Deserialize(const std::string& Section, const std::string& Key) const {
        return config.Deserialize(Section, Key);
    }
    void Serialize(const std::string& Section, const std::string& Key, const std::string& Value) {
        config.Serialize(Section, Key, Value);
    }
    bool ContainsSection(const std::string& Section) const { return config.ContainsSection(Section); }
    bool ContainsSectionKey(const std::string& Section, const std::string& Key) const {
        return config.ContainsSectionKey(Section, Key);
    }
    bool ContainsKeyValue(const std::string& Section, const std::string& Key, const std::string& Value) const {
        return config.ContainsKeyValue(Section, Key, Value);
    }
    void RemoveSectionKey(const std::string& Section, const std::string& Key) { config.RemoveSectionKey(Section, Key); }
    bool ExistFile(const std::string& file) const { return config.ExistFile(file); }
    int GetKeysSectionCount(const std::string& Section) const { return config.GetSectionKeys(Section); }
    // The index-th key of the file as it was when the component started; throws past the end.
    std::string GetKey(int index) const;
    int GetKeysCount() const { return static_cast<int>(config.ConfigKeysCache.size()); }

    void Refresh();
    bool GetRefreshStatus() const { return refreshStatus; }

private:
    dusk::Routine RefreshWindow();
};
