#include "engine/platform/preference_store.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

#include "engine/platform/json_fault.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <vector>

namespace dusk {

PreferenceStore::PreferenceStore(Engine&) : PreferenceStore(Application::persistentDataPath() / "prefs.json") {}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

PreferenceStore::~PreferenceStore() { Save(); }

namespace {

// The value an entry of the file stands for, or why it cannot be kept: a number the game's
// int or float cannot hold would come back as something else (cut to 32 bits, infinity).
std::variant<PreferenceStore::Entry, std::string> entryOf(const std::string& key, const nlohmann::json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() ? v.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
                                   : (v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX))
            return "the integer " + v.dump() + " is out of range";
        return PreferenceStore::Entry(static_cast<int>(v.get<long long>()));
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(static_cast<float>(d))) return "the number " + v.dump() + " is out of range";
        return PreferenceStore::Entry(static_cast<float>(d));
    }
    if (v.is_string()) return PreferenceStore::Entry(v.get<std::string>());
    // Earlier versions wrote a float they could not hold as null.
    if (v.is_null()) return std::string("it holds no value");
    throw std::runtime_error("entry '" + key + "' is neither a number nor text");
}

}  // namespace

void PreferenceStore::load() {
    entries_.clear();
    files::removeStaleTemporary(file_);
    auto text = files::readText(file_);
    if (!text) return;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("the file does not hold a set of entries");
    } catch (const std::exception& e) {
        std::string why = e.what();
        if (auto fault = findJsonFault(*text))
            why = "line " + std::to_string(fault->line) + ", column " + std::to_string(fault->column) + ": " +
                  fault->message;
        keepDamagedFile(why);
        return;
    }
    // A number the store cannot hold costs only its own entry: the player's other progress
    // stays. Anything else out of place means the file is not ours any more.
    std::map<std::string, Entry, std::less<>> loaded;
    std::vector<std::string> refused;
    try {
        for (auto& [k, v] : j.items()) {
            auto entry = entryOf(k, v);
            if (auto* e = std::get_if<Entry>(&entry)) loaded.emplace(k, std::move(*e));
            else refused.push_back("Preference '" + k + "' in " + file_.string() + " is ignored: " +
                                   std::get<std::string>(entry));
        }
    } catch (const std::exception& e) {
        keepDamagedFile(e.what());
        return;
    }
    entries_ = std::move(loaded);
    for (auto& r : refused) Log::instance().warning(r);
}

void PreferenceStore::keepDamagedFile(const std::string& why) {
    auto aside = file_;
    aside += ".damaged";
    if (files::copy(file_, aside)) {
        Log::instance().warning("Preferences in " + file_.string() + " are damaged (" + why +
                                "); starting with empty preferences, the old file is kept as " + aside.string());
        return;
    }
    // Without a copy the damaged file is the only record of the player's progress: leave it be.
    saveBlocked_ = true;
    Log::instance().warning("Preferences in " + file_.string() + " are damaged (" + why +
                            ") and could not be copied aside; starting with empty preferences, and nothing is "
                            "saved over the file this run");
}

bool PreferenceStore::Save() {
    if (!dirty_) return true;
    if (saveBlocked_) return false;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : entries_) std::visit([&](auto& x) { j[k] = x; }, v);
    files::createDirectory(file_.parent_path());
    if (!files::writeText(file_, j.dump(2) + "\n")) {
        // Saving is tried again at the end of every frame; one word about it is enough.
        if (!saveFailing_) Log::instance().warning("Could not save the preferences to " + file_.string());
        saveFailing_ = true;
        return false;
    }
    saveFailing_ = false;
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
void PreferenceStore::SetFloat(std::string_view key, float value) {
    // The file cannot hold infinity or NaN (JSON writes them as null), so the next start
    // would lose the entry, or until now, every entry.
    if (!std::isfinite(value)) {
        Log::instance().warning("Preference '" + std::string(key) + "' is not set: " + std::to_string(value) +
                                " cannot be stored");
        return;
    }
    set(key, value);
}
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
