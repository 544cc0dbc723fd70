#pragma once
// The settings store: small section/key text files ("<name>.cfg") in the Data folder under
// the application data path.
//
// Every instance shares one section table and one current file for the whole run: whatever
// one component sets up or writes is seen by all the others, and it survives scene loads.
// Only the file a given instance set up decides whether its presence queries answer.
//
// File format, one item per line:
//   [Section]          a header: first character '[', last character ']', name taken as is
//   Key "Value"        an entry: cut at every double quote, key and value trimmed
// Blank lines are skipped; any other line is damage and stops reading with a FormatError.
#include "src/config/format_error.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kelvane::Configuration {

// A write with no current file, or a file the system refused to write or delete.
class ConfigFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ConfigSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;  // in first-added order
    // Where each key stands in `entries`, so reading a file costs one lookup a line.
    std::unordered_map<std::string, size_t> keyIndex;
};

class ConfigManager {
public:
    // ---- per instance
    // The file name given to this instance's last Setup (none before it).
    std::optional<std::string> config;
    // Every key this instance accepted while reading, in file order, duplicates kept.
    std::vector<std::string> ConfigKeysCache;
    bool showDebug = false;

    // ---- set-up: points the shared store at a file and merges its entries in.
    void Setup(bool debug, std::string_view file);
    void SetupFolder(bool debug, std::string_view folder, std::string_view file);

    // ---- values
    void Serialize(std::string_view Section, std::string_view Key, std::string_view Value);
    // No value when the section or the key is missing. Never reads the file.
    std::optional<std::string> Deserialize(std::string_view Section, std::string_view Key) const;

    // ---- presence (false whenever this instance's own file does not exist)
    bool ContainsSection(std::string_view Section) const;
    bool ContainsSectionKey(std::string_view Section, std::string_view Key) const;
    // A substring test on the stored value, not equality.
    bool ContainsKeyValue(std::string_view Section, std::string_view Key, std::string_view Value) const;
    int GetSectionKeys(std::string_view Section) const;

    // ---- removal (rewrites the current file without blank lines)
    void RemoveSectionKey(std::string_view Section, std::string_view Key);
    void RemoveSection(std::string_view Section);

    // ---- files
    static bool ExistFile(std::string_view file);
    static bool ExistFileInFolder(std::string_view file, std::string_view folder);
    static bool ExistFileWithPath(std::string_view path, std::string_view file);
    static std::string GetDataPath();
    static std::string GetFileAndPath(std::string_view file);
    static std::string GetFileAndPathFolder(std::string_view file, std::string_view folder);
    void RemoveFile(std::string_view file) const;
    void DuplicateFile(std::string_view file, std::string_view name) const;

    // Whether a name taken from outside (the preference store) names a file directly in the
    // Data folder: no separators, no "..", no control characters.
    static bool IsPlainFileName(std::string_view name);
    // Section and key names that a file can hold and give back: no line breaks anywhere, and
    // no double quote in a key (it would end the key when the file is read).
    static bool IsStorableSectionName(std::string_view name);
    static bool IsStorableKeyName(std::string_view name);

    // ---- the shared state, for the inspector and tests
    static const std::vector<ConfigSection>& ConfigDictionary();
    static const std::optional<std::string>& filepath();
    static const std::optional<std::string>& filename();
    // Forgets the shared table and the current file. The game never does this (the table
    // lives for the whole run); tests start each case from scratch with it.
    static void ResetSharedState();

private:
    void setupAt(bool debug, std::string folderPath, std::string_view file);
    void ReadFromConfig();
    static void writeFull();
    static void writeCompact();
};

}  // namespace Kelvane::Configuration
