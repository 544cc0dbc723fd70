/*
 * Holds the settings in one in-memory table shared by all instances and mirrors it to a text file.
 * A set-up selects the current file and merges its entries into the table. Reads are then answered
 * from memory, while a stored or removed entry changes the table first and then rewrites the whole
 * current file from it. Lookups go through position indexes kept beside the vectors, which have to
 * be rebuilt after an erase. Writing needs an earlier set-up, and failed file operations are
 * reported as exceptions.
 */
#include "src/config/config_manager.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

#include <algorithm>

namespace Kelvane::Configuration {

namespace {

// sectionIndex holds positions, not pointers, so it survives growth of the table but not an erase,
// after which reindex must run.
struct SharedState {
    std::vector<ConfigSection> table;
    std::unordered_map<std::string, size_t> sectionIndex;  // where each section stands in `table`
    std::optional<std::string> filepath;
    std::optional<std::string> filename;
};

// Built on first use, so it is ready even for a caller that runs during static initialization.
SharedState& shared() {
    static SharedState s;
    return s;
}

void debugLog(bool on, const std::string& text) {
    if (on) dusk::Debug::LogShown(text);
}

// Trailing slashes go because callers append "/Data/" themselves: "/save/game/" becomes
// "/save/game".
std::string dataRoot() {
    std::string root = dusk::Application::persistentDataPath().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// The pointer leads into the table and is good only until a section is added or removed.
ConfigSection* findSection(std::string_view name) {
    auto& st = shared();
    auto it = st.sectionIndex.find(std::string(name));
    return it == st.sectionIndex.end() ? nullptr : &st.table[it->second];
}

// Null stands for a missing section as well as a missing key; Deserialize looks up the section
// first to tell them apart.
const std::string* findValue(std::string_view section, std::string_view key) {
    ConfigSection* s = findSection(section);
    if (!s) return nullptr;
    auto it = s->keyIndex.find(std::string(key));
    return it == s->keyIndex.end() ? nullptr : &s->entries[it->second].second;
}

void store(std::string_view section, std::string_view key, std::string_view value) {
    auto& st = shared();
    ConfigSection* s = findSection(section);
    if (!s) {
        // The size before the push is the position the new section will get, so the index entry
        // has to be made first.
        st.sectionIndex.emplace(std::string(section), st.table.size());
        st.table.push_back({std::string(section), {}, {}});
        s = &st.table.back();
    }
    // emplace leaves an existing key alone and hands back its position. A third new key gets
    // position 2; a known key has its value replaced in place and keeps its order in the file.
    auto [it, added] = s->keyIndex.emplace(std::string(key), s->entries.size());
    if (!added) {
        s->entries[it->second].second = value;
        return;
    }
    s->entries.emplace_back(std::string(key), std::string(value));
}

// Removals are rare (a rebinding, a reset): the positions are simply counted again.
void reindex() {
    // With sections A, B and C, removing B moves C from position 2 to 1, and the old index would
    // point past the end.
    auto& st = shared();
    st.sectionIndex.clear();
    for (size_t i = 0; i < st.table.size(); ++i) {
        ConfigSection& s = st.table[i];
        st.sectionIndex[s.name] = i;
        s.keyIndex.clear();
        for (size_t k = 0; k < s.entries.size(); ++k) s.keyIndex[s.entries[k].first] = k;
    }
}

// A config file name always names a file directly in its Data folder, wherever the name
// comes from (a level field, the preference store): "../x" must not reach other files.
void requirePlainName(std::string_view name) {
    if (!ConfigManager::IsPlainFileName(name))
        throw ConfigFileError("\"" + std::string(name) + "\" is not a plain config file name in the Data folder");
}

// A profile folder under the data path, written "/Name" (or "Name", or "" for the path itself).
bool isPlainFolder(std::string_view folder) {
    // Only one leading slash is dropped, so "/Name" passes while "/a/b" still holds a separator
    // and is refused.
    if (!folder.empty() && folder.front() == '/') folder.remove_prefix(1);
    return folder.empty() || ConfigManager::IsPlainFileName(folder);
}

// Line breaks shown as \n, so a refusal stays one line of the log.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// A fixed set of characters, so trimming does not depend on the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Returns a view into the same text; a string of nothing but spaces comes back empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// LF, CR LF and CR all end a line; a last line without an ending still counts.
std::vector<std::string_view> splitLines(std::string_view text) {
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // Skips the LF of a CR LF pair; otherwise each such ending would add an empty line and
        // throw off the line numbers in error messages.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The length test keeps a lone "[" from counting as both brackets. "[]" is a header with an empty
// name, and the entries below it are skipped.
bool isHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// A line break inside a value would split the entry when the file is read back, so every
// kind of break becomes a space.
std::string flattenValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // Steps over the CR so that the pair gives one space: "a", CR LF, "b" becomes "a b".
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return out;
}

// Both writers call this first, so with no current file they throw before touching the disk.
const std::string& currentFile() {
    if (!shared().filename) throw ConfigFileError("No config file has been set up; nothing can be written");
    return *shared().filename;
}

void writeFile(const std::string& path, const std::string& text) {
    if (!dusk::files::writeText(path, text)) throw ConfigFileError("Cannot write the config file " + path);
}

// A section Audio with volume 0.8 gives the lines [Audio] and volume "0.8". Values are flattened
// only in this text; the table keeps them as they were given.
std::string sectionText(const ConfigSection& s) {
    std::string out = "[" + s.name + "]\n";
    for (auto& [k, v] : s.entries) out += k + " \"" + flattenValue(v) + "\"\n";
    return out;
}

}  // namespace

// ---- set-up --------------------------------------------------------------------------------

void ConfigManager::Setup(bool debug, std::string_view file) {
    // Checked before anything changes, so a refused name leaves the previous set-up in force.
    requirePlainName(file);
    config = std::string(file);
    setupAt(debug, dataRoot() + "/Data/", file);
}

// Does not touch config, so the presence queries go on asking about the file of the last plain
// Setup.
void ConfigManager::SetupFolder(bool debug, std::string_view folder, std::string_view file) {
    requirePlainName(file);
    if (!isPlainFolder(folder))
        throw ConfigFileError("\"" + std::string(folder) + "\" is not a plain folder name under the data path");
    setupAt(debug, dataRoot() + std::string(folder) + "/Data/", file);
}

// The table is not cleared: entries of earlier files stay, and a key found in both takes the value
// of the file read last. The next write puts the whole merged table into the new current file.
void ConfigManager::setupAt(bool debug, std::string folderPath, std::string_view file) {
    showDebug = debug;
    shared().filepath = folderPath;
    shared().filename = folderPath + std::string(file) + ".cfg";
    dusk::files::createDirectory(folderPath);
    dusk::files::removeStaleTemporary(*shared().filename);
    // Needs the shared filename set above. A missing file is no failure here; it is created by the
    // first write.
    ReadFromConfig();
    const std::string& name = *shared().filename;
    debugLog(showDebug, "<color=green>Config File Setup:</color> " + name);
    if (!dusk::files::exists(name)) debugLog(showDebug, "<color=red>Config File Not Found:</color> " + name);
}

void ConfigManager::ReadFromConfig() {
    const std::string& path = *shared().filename;
    // Nothing to merge, so the table stays as it is.
    if (!dusk::files::exists(path)) return;
    auto text = dusk::files::readText(path);
    if (!text) throw ConfigFileError("Cannot read the config file " + path);
    std::string section;
    int number = 0;
    for (std::string_view line : splitLines(*text)) {
        // Counts blank lines too, so the number in an error matches what a text editor shows.
        ++number;
        if (line.empty()) continue;
        // Tested before the quote, so a section name may contain double quotes.
        if (isHeader(line)) {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        if (line.find('"') == std::string_view::npos)
            throw FormatError(path + " line " + std::to_string(number) +
                              " is neither a [section] header nor a key \"value\" entry: " + std::string(line));
        // For volume "0.8" x the quotes stand at 7 and 11, giving the key volume and the value
        // 0.8; the rest is ignored. Without a closing quote the value runs to the end of the line.
        size_t q1 = line.find('"');
        size_t q2 = line.find('"', q1 + 1);
        std::string_view key = trim(line.substr(0, q1));
        std::string_view value =
            trim(q2 == std::string_view::npos ? line.substr(q1 + 1) : line.substr(q1 + 1, q2 - q1 - 1));
        // Entries before the first header, or with an empty key or value, are passed over without
        // an error.
        if (section.empty() || key.empty() || value.empty()) continue;
        // A key repeated in its section keeps its first position and takes the last value.
        store(section, key, value);
        ConfigKeysCache.emplace_back(key);
    }
}

// ---- values --------------------------------------------------------------------------------

void ConfigManager::Serialize(std::string_view Section, std::string_view Key, std::string_view Value) {
    // The three empty cases are reported only with showDebug on, while the refusal of an
    // unstorable name is logged regardless.
    if (Section.empty()) return debugLog(showDebug, "<color=yellow>Add section name!</color>");
    if (Key.empty()) return debugLog(showDebug, "<color=yellow>Add key name!</color>");
    if (Value.empty()) return debugLog(showDebug, "<color=yellow>Add key value!</color>");
    if (!IsStorableSectionName(Section) || !IsStorableKeyName(Key))
        return dusk::Debug::LogError("The config entry [" + printable(Section) + "] " + printable(Key) +
                                     " is not stored: section and key names cannot hold line breaks, "
                                     "and keys cannot hold double quotes");
    // The table goes first because writeFull produces the file from it. Each call rewrites the
    // whole file, so storing many values costs as many writes.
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
    // The file only has to exist; the section itself is looked up in the shared table, which may
    // have got it from another file or a later write.
    return config && ExistFile(*config) && findSection(Section);
}

bool ConfigManager::ContainsSectionKey(std::string_view Section, std::string_view Key) const {
    return config && ExistFile(*config) && findValue(Section, Key);
}

bool ConfigManager::ContainsKeyValue(std::string_view Section, std::string_view Key, std::string_view Value) const {
    if (!config || !ExistFile(*config)) return false;
    const std::string* v = findValue(Section, Key);
    // A stored "10" matches "1", and an empty Value matches whenever the key exists.
    return v && v->find(Value) != std::string::npos;
}

// Asks the table alone, so it counts even when this instance's file does not exist.
int ConfigManager::GetSectionKeys(std::string_view Section) const {
    const ConfigSection* s = findSection(Section);
    return s ? static_cast<int>(s->entries.size()) : 0;
}

// ---- removal -------------------------------------------------------------------------------

void ConfigManager::RemoveSectionKey(std::string_view Section, std::string_view Key) {
    ConfigSection* s = findSection(Section);
    // An unknown entry leaves the file unwritten.
    if (!s || !findValue(Section, Key)) return;
    dusk::Debug::Log(std::to_string(s->entries.size()));
    // The last key takes its section with it, so no bare header is left in the file. After this
    // erase s must not be used again.
    if (s->entries.size() == 1) {
        std::erase_if(shared().table, [&](const ConfigSection& c) { return c.name == Section; });
    } else {
        std::erase_if(s->entries, [&](const auto& e) { return e.first == Key; });
    }
    // Comes after either erase, since both shift positions that later lookups rely on.
    reindex();
    writeCompact();
}

void ConfigManager::RemoveSection(std::string_view Section) {
    if (!findSection(Section)) return;
    std::erase_if(shared().table, [&](const ConfigSection& c) { return c.name == Section; });
    reindex();
    writeCompact();
}

// ---- writers -------------------------------------------------------------------------------

void ConfigManager::writeFull() {
    const std::string& path = currentFile();
    // Sections are parted by a blank line. The first gets one in front only if the old file starts
    // with something other than a line break, so repeated writes switch between having it and not.
    // Reading skips blank lines, so only the layout differs.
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

// Used after removals. When the last section is gone it writes an empty file and does not delete
// it.
void ConfigManager::writeCompact() {
    const std::string& path = currentFile();
    std::string text;
    for (const ConfigSection& s : shared().table) text += sectionText(s);
    writeFile(path, text);
}

// ---- files ---------------------------------------------------------------------------------

bool ConfigManager::ExistFile(std::string_view file) {
    // The name is checked first, so no path is built from a refused one.
    return IsPlainFileName(file) && dusk::files::exists(GetFileAndPath(file));
}

bool ConfigManager::ExistFileInFolder(std::string_view file, std::string_view folder) {
    return IsPlainFileName(file) && isPlainFolder(folder) && dusk::files::exists(GetFileAndPathFolder(file, folder));
}

// Path and name are joined as they stand, so the path must end with its separator.
bool ConfigManager::ExistFileWithPath(std::string_view path, std::string_view file) {
    return dusk::files::exists(std::string(path) + std::string(file) + ".cfg");
}

std::string ConfigManager::GetDataPath() { return dataRoot() + "/Data/"; }

std::string ConfigManager::GetFileAndPath(std::string_view file) { return GetDataPath() + std::string(file) + ".cfg"; }

// With the root /save, folder "/P1" and file "a" give /save/P1/Data/a.cfg.
std::string ConfigManager::GetFileAndPathFolder(std::string_view file, std::string_view folder) {
    return dataRoot() + std::string(folder) + "/Data/" + std::string(file) + ".cfg";
}

// Before any set-up there is no folder of the last set-up; the Data folder is meant.
void ConfigManager::RemoveFile(std::string_view file) const {
    requirePlainName(file);
    // Only the file on disk goes. The table keeps its entries, and a later Serialize creates the
    // file again if it is still the current one.
    std::string path = shared().filepath.value_or(GetDataPath()) + std::string(file) + ".cfg";
    if (dusk::files::exists(path)) {
        if (!dusk::files::remove(path)) throw ConfigFileError("Cannot delete the config file " + path);
        debugLog(showDebug, "<color=red>Config File Removed:</color> " + path);
    } else {
        debugLog(showDebug, "<color=yellow>Config File Not Found:</color> " + path);
    }
}

void ConfigManager::DuplicateFile(std::string_view file, std::string_view name) const {
    // Both names are checked before the disk is touched.
    requirePlainName(file);
    requirePlainName(name);
    std::string folder = shared().filepath.value_or(GetDataPath());
    std::string from = folder + std::string(file) + ".cfg";
    std::string to = folder + std::string(name) + ".cfg";
    if (!dusk::files::exists(from)) return debugLog(showDebug, "<color=yellow>Config File Not Found:</color> " + from);
    // An existing target is kept, and the call ends without a message.
    if (dusk::files::exists(to)) return;
    if (!dusk::files::copy(from, to, false)) throw ConfigFileError("Cannot copy " + from + " to " + to);
}

bool ConfigManager::IsPlainFileName(std::string_view name) {
    // Refuses two dots anywhere, so "a..b" fails as well. An empty name passes.
    if (name.find("..") != std::string_view::npos) return false;
    // Unsigned, so the bytes of non-ASCII letters do not turn negative and fall below 0x20.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

bool ConfigManager::IsStorableSectionName(std::string_view name) {
    return name.find_first_of("\r\n") == std::string_view::npos;
}

bool ConfigManager::IsStorableKeyName(std::string_view name) {
    return name.find_first_of("\r\n\"") == std::string_view::npos;
}

// ---- shared state --------------------------------------------------------------------------

const std::vector<ConfigSection>& ConfigManager::ConfigDictionary() { return shared().table; }
// Refers to the live state: the value changes with the next set-up made by any instance.
const std::optional<std::string>& ConfigManager::filepath() { return shared().filepath; }
const std::optional<std::string>& ConfigManager::filename() { return shared().filename; }
// Instances keep their own config name and key cache; only the shared part starts afresh.
void ConfigManager::ResetSharedState() { shared() = SharedState{}; }

}  // namespace Kelvane::Configuration
