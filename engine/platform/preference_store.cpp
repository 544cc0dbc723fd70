#include "engine/platform/preference_store.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

#include <nlohmann/json.hpp>

namespace dusk {

PreferenceStore::PreferenceStore(Engine&) : PreferenceStore(Application::persistentDataPath() / "prefs.json") {}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

PreferenceStore::~PreferenceStore() { Save(); }

void PreferenceStore::load() {
    entries_.clear();
    auto text = files::readText(file_);
    if (!text) return;
    try {
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("the file does not hold a set of entries");
        std::map<std::string, Entry, std::less<>> loaded;
        for (auto& [k, v] : j.items()) {
            if (v.is_number_integer()) loaded[k] = static_cast<int>(v.get<long long>());
            else if (v.is_number_float()) loaded[k] = v.get<float>();
            else if (v.is_string()) loaded[k] = v.get<std::string>();
            else throw std::runtime_error("entry '" + k + "' is neither a number nor text");
        }
        entries_ = std::move(loaded);
    } catch (const std::exception& e) {
        auto aside = file_;
        aside += ".damaged";
        files::copy(file_, aside);
        Log::instance().warning("Preferences in " + file_.string() + " are damaged (" + e.what() +
                                "); starting with empty preferences, the old file is kept as " + aside.string());
    }
}

bool PreferenceStore::Save() {
    if (!dirty_) return true;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : entries_) std::visit([&](auto& x) { j[k] = x; }, v);
    files::createDirectory(file_.parent_path());
    if (!files::writeText(file_, j.dump(2) + "\n")) {
        Log::instance().warning("Could not save the preferences to " + file_.string());
        return false;
    }
    dirty_ = false;
    return true;
}

bool PreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

void PreferenceStore::set(std::string_view key, Entry e) {
    auto it = entries_.find(key);
    if (it != entries_.end()) it->second = std::move(e);
    else entries_.emplace(std::string(key), std::move(e));
    dirty_ = true;
}

void PreferenceStore::SetInt(std::string_view key, int value) { set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (entries_.empty() && !files::exists(file_)) return;
    entries_.clear();
    dirty_ = true;
}

}  // namespace dusk
