#pragma once
// The preference store: menu choices and progress (int, float and text values by key).
// It lives in "prefs.json" beside the Data folder and is saved at the end of any frame that
// changed it, by writing a new file and renaming it over the old one. A damaged file is
// reported once, kept aside as "prefs.json.damaged", and the store starts empty; an entry
// that cannot be held (a number out of range) is reported and skipped, the others load.
#include "engine/core/engine.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace dusk {

class PreferenceStore : public EngineSystem {
public:
    explicit PreferenceStore(Engine& engine);
    // A store on an explicit file (tests, tools).
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore() override;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes now if anything changed; false when the file could not be written.
    bool Save();

    using Entry = std::variant<int, float, std::string>;
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }
    const std::filesystem::path& file() const { return file_; }

    void endFrame() override { Save(); }

private:
    void load();
    void keepDamagedFile(const std::string& why);
    void set(std::string_view key, Entry e);

    std::filesystem::path file_;
    std::map<std::string, Entry, std::less<>> entries_;
    bool dirty_ = false;
    bool saveBlocked_ = false;  // a damaged file that could not be copied aside is never overwritten
    bool saveFailing_ = false;  // the last save failed and said so
};

}  // namespace dusk
