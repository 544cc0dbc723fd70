/*
 * Chooses which config file the menu works on and keeps a list of its keys. At start the name
 * remembered in the preference store wins if its file exists, otherwise the ConfigName field is
 * used. The keys read during that set-up are then copied for GetKey, while a refresh runs
 * separately as a timed flag that others poll.
 */
#include "src/config/config_action_manager.h"

#include "engine/platform/preference_store.h"

#include <stdexcept>

void ConfigActionManager::reflect(dusk::Reflector<ConfigActionManager>& r) {
    using C = ConfigActionManager;
    r.field("ConfigName", &C::ConfigName);
    r.field("showDebug", &C::showDebug);
    r.field("ConfigKeys", &C::ConfigKeys);
    r.field("configName", &C::configName);
    r.field("UsePlayerPrefs", &C::UsePlayerPrefs);
    r.field("refreshStatus", &C::refreshStatus);
    r.method("Refresh", &C::Refresh);
    r.method("GetRefreshStatus", &C::GetRefreshStatus);
    r.method("GetKeysCount", &C::GetKeysCount);
}

void ConfigActionManager::start() {
    auto& prefs = engine().system<dusk::PreferenceStore>();
    configName = prefs.HasKey("GameConfig") ? prefs.GetString("GameConfig") : std::string();
    // Without a stored preference the field keeps the value it already had.
    if (prefs.HasKey("UsePlayerPrefs")) UsePlayerPrefs = parser.ParseType<bool>(prefs.GetString("UsePlayerPrefs"));
    // The remembered name comes from outside: it may only name a file in the Data folder.
    const bool plain = Kelvane::Configuration::ConfigManager::IsPlainFileName(configName);
    if (!plain)
        dusk::Debug::LogError("The remembered config name is not a plain file name in the Data folder and is ignored");
    // A remembered name whose file is gone also falls back to ConfigName.
    if (plain && ExistFile(configName)) config.Setup(showDebug, configName);
    else config.Setup(showDebug, ConfigName);
    // Must follow Setup, which fills the cache while reading the file.
    ConfigKeys.insert(ConfigKeys.end(), config.ConfigKeysCache.begin(), config.ConfigKeysCache.end());
}

std::string ConfigActionManager::GetKey(int index) const {
    if (index < 0 || index >= static_cast<int>(ConfigKeys.size()))
        throw std::out_of_range("ConfigActionManager.GetKey: there is no key " + std::to_string(index));
    return ConfigKeys[static_cast<size_t>(index)];
}

void ConfigActionManager::Refresh() { startCoroutine(RefreshWindow()); }

dusk::Routine ConfigActionManager::RefreshWindow() {
    // Raised by the coroutine itself and lowered after the wait, so GetRefreshStatus has to be
    // polled within that second.
    refreshStatus = true;
    co_await dusk::WaitForSeconds(1);
    refreshStatus = false;
}
