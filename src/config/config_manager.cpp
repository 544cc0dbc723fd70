#include "src/config/config_manager.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

#include <algorithm>

namespace Kelvane::Configuration {

namespace {

struct SharedState {
    std::vector<ConfigSection> table;
    std::optional<std::string> filepath;
    std::optional<std::string> filename;
};

SharedState& shared() {
    static SharedState s;
    return s;
}

void debugLog(bool on, const std::string& text) {
    if (on) dusk::Debug::LogShown(text);
}

std::string dataRoot() {
    std::string root = dusk::Application::persistentDataPath().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

ConfigSection* findSection(std::string_view name) {
    auto& t = shared().table;
    auto it = std::find_if(t.begin(), t.end(), [&](const ConfigSection& s) { return s.name == name; });
    return it == t.end() ? nullptr : &*it;
}

const std::string* findValue(std::string_view section, std::string_view key) {
    ConfigSection* s = findSection(section);
    if (!s) return nullptr;
    for (auto& [k, v] : s->entries)
        if (k == key) return &v;
    return nullptr;
}

void store(std::string_view section, std::string_view key, std::string_view value) {
    ConfigSection* s = findSection(section);
    if (!s) {
        shared().table.push_back({std::string(section), {}});
        s = &shared().table.back();
    }
    for (auto& [k, v] : s->entries)
        if (k == key) {
            v = value;
            return;
        }
    s->entries.emplace_back(std::string(key), std::string(value));
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// LF, CR LF and CR all end a line; a last line without an ending still counts.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool isHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// A line break inside a value would split the entry when the file is read back, so every
// kind of break becomes a space.
std::string flattenValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return out;
}

const std::string& currentFile() {
    if (!shared().filename) throw ConfigFileError("No config file has been set up; nothing can be written");
    return *shared().filename;
}

void writeFile(const std::string& path, const std::string& text) {
    if (!dusk::files::writeText(path, text)) throw ConfigFileError("Cannot write the config file " + path);
}

std::string sectionText(const ConfigSection& s) {
    std::string out = "[" + s.name + "]\n";
    for (auto& [k, v] : s.entries) out += k + " \"" + flattenValue(v) + "\"\n";
    return out;
}

}  // namespace

// ---- set-up --------------------------------------------------------------------------------

void ConfigManager::Setup(bool debug, std::string_view file) {
    config = std::string(file);
    setupAt(debug, dataRoot() + "/Data/", file);
}

void ConfigManager::SetupFolder(bool debug, std::string_view folder, std::string_view file) {
    setupAt(debug, dataRoot() + std::string(folder) + "/Data/", file);
}

void ConfigManager::setupAt(bool debug, std::string folderPath, std::string_view file) {
    showDebug = debug;
    shared().filepath = folderPath;
    shared().filename = folderPath + std::string(file) + ".cfg";
    dusk::files::createDirectory(folderPath);
    ReadFromConfig();
    const std::string& name = *shared().filename;
    debugLog(showDebug, "<color=green>Config File Setup:</color> " + name);
    if (!dusk::files::exists(name)) debugLog(showDebug, "<color=red>Config File Not Found:</color> " + name);
}

void ConfigManager::ReadFromConfig() {
    const std::string& path = *shared().filename;
    if (!dusk::files::exists(path)) return;
    auto text = dusk::files::readText(path);
    if (!text) throw ConfigFileError("Cannot read the config file " + path);
    std::string section;
    int number = 0;
    for (std::string_view line : splitLines(*text)) {
        ++number;
        if (line.empty()) continue;
        if (isHeader(line)) {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        if (line.find('"') == std::string_view::npos)
            throw FormatError(path + " line " + std::to_string(number) +
                              " is neither a [section] header nor a key \"value\" entry: " + std::string(line));
        size_t q1 = line.find('"');
        size_t q2 = line.find('"', q1 + 1);
        std::string_view key = trim(line.substr(0, q1));
        std::string_view value =
            trim(q2 == std::string_view::npos ? line.substr(q1 + 1) : line.substr(q1 + 1, q2 - q1 - 1));
        if (section.empty() || key.empty() || value.empty()) continue;
        store(section, key, value);
        ConfigKeysCache.emplace_back(key);
    }
}

// ---- values --------------------------------------------------------------------------------

void ConfigManager::Serialize(std::string_view Section, std::string_view Key, std::string_view Value) {
    if (Section.empty()) return debugLog(showDebug, "<color=yellow>Add section name!</color>");
    if (Key.empty()) return debugLog(showDebug, "<color=yellow>Add key name!</color>");
    if (Value.empty()) return debugLog(showDebug, "<color=yellow>Add key value!</color>");
    store(Section, Key, Value);
    writeFull();
}

std::optional<std::string> ConfigManager::Deserialize(std::string_view Section, std::string_view Key) const {
    if (!findSection(Section)) {
        debugLog(showDebug, "<color=yellow>No section with this name found</color>");
        return std::nullopt;
    }
    const std::string* v = findValue(Section, Key);
    if (!v) {
        debugLog(showDebug, "<color=yellow>No key in this section found</color>");
        return std::nullopt;
    }
    return *v;
}

// ---- presence ------------------------------------------------------------------------------

bool ConfigManager::ContainsSection(std::string_view Section) const {
    return config && ExistFile(*config) && findSection(Section);
}

bool ConfigManager::ContainsSectionKey(std::string_view Section, std::string_view Key) const {
    return config && ExistFile(*config) && findValue(Section, Key);
}

bool ConfigManager::ContainsKeyValue(std::string_view Section, std::string_view Key, std::string_view Value) const {
    if (!config || !ExistFile(*config)) return false;
    const std::string* v = findValue(Section, Key);
    return v && v->find(Value) != std::string::npos;
}

int ConfigManager::GetSectionKeys(std::string_view Section) const {
    const ConfigSection* s = findSection(Section);
    return s ? static_cast<int>(s->entries.size()) : 0;
}

// ---- removal -------------------------------------------------------------------------------

void ConfigManager::RemoveSectionKey(std::string_view Section, std::string_view Key) {
    ConfigSection* s = findSection(Section);
    if (!s || !findValue(Section, Key)) return;
    dusk::Debug::Log(std::to_string(s->entries.size()));
    if (s->entries.size() == 1) {
        std::erase_if(shared().table, [&](const ConfigSection& c) { return c.name == Section; });
    } else {
        std::erase_if(s->entries, [&](const auto& e) { return e.first == Key; });
    }
    writeCompact();
}

void ConfigManager::RemoveSection(std::string_view Section) {
    if (!findSection(Section)) return;
    std::erase_if(shared().table, [&](const ConfigSection& c) { return c.name == Section; });
    writeCompact();
}

// ---- writers -------------------------------------------------------------------------------

void ConfigManager::writeFull() {
    const std::string& path = currentFile();
    bool separatorDue = false;
    if (dusk::files::exists(path)) {
        auto old = dusk::files::readText(path);
        if (old && !old->empty() && old->front() != '\n' && old->front() != '\r') separatorDue = true;
    }
    std::string text;
    for (const ConfigSection& s : shared().table) {
        if (separatorDue) text += "\n";
        text += sectionText(s);
        separatorDue = true;
    }
    writeFile(path, text);
}

void ConfigManager::writeCompact() {
    const std::string& path = currentFile();
    std::string text;
    for (const ConfigSection& s : shared().table) text += sectionText(s);
    writeFile(path, text);
}

// ---- files ---------------------------------------------------------------------------------

bool ConfigManager::ExistFile(std::string_view file) { return dusk::files::exists(GetFileAndPath(file)); }

bool ConfigManager::ExistFileInFolder(std::string_view file, std::string_view folder) {
    return dusk::files::exists(GetFileAndPathFolder(file, folder));
}

bool ConfigManager::ExistFileWithPath(std::string_view path, std::string_view file) {
    return dusk::files::exists(std::string(path) + std::string(file) + ".cfg");
}

std::string ConfigManager::GetDataPath() { return dataRoot() + "/Data/"; }

std::string ConfigManager::GetFileAndPath(std::string_view file) { return GetDataPath() + std::string(file) + ".cfg"; }

std::string ConfigManager::GetFileAndPathFolder(std::string_view file, std::string_view folder) {
    return dataRoot() + std::string(folder) + "/Data/" + std::string(file) + ".cfg";
}

// Before any set-up there is no folder of the last set-up; the Data folder is meant.
void ConfigManager::RemoveFile(std::string_view file) const {
    std::string path = shared().filepath.value_or(GetDataPath()) + std::string(file) + ".cfg";
    if (dusk::files::exists(path)) {
        if (!dusk::files::remove(path)) throw ConfigFileError("Cannot delete the config file " + path);
        debugLog(showDebug, "<color=red>Config File Removed:</color> " + path);
    } else {
        debugLog(showDebug, "<color=yellow>Config File Not Found:</color> " + path);
    }
}

void ConfigManager::DuplicateFile(std::string_view file, std::string_view name) const {
    std::string folder = shared().filepath.value_or(GetDataPath());
    std::string from = folder + std::string(file) + ".cfg";
    std::string to = folder + std::string(name) + ".cfg";
    if (!dusk::files::exists(from)) return debugLog(showDebug, "<color=yellow>Config File Not Found:</color> " + from);
    if (dusk::files::exists(to)) return;
    if (!dusk::files::copy(from, to, false)) throw ConfigFileError("Cannot copy " + from + " to " + to);
}

bool ConfigManager::IsPlainFileName(std::string_view name) {
    if (name.find("..") != std::string_view::npos) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// ---- shared state --------------------------------------------------------------------------

const std::vector<ConfigSection>& ConfigManager::ConfigDictionary() { return shared().table; }
const std::optional<std::string>& ConfigManager::filepath() { return shared().filepath; }
const std::optional<std::string>& ConfigManager::filename() { return shared().filename; }
void ConfigManager::ResetSharedState() { shared() = SharedState{}; }

}  // namespace Kelvane::Configuration
