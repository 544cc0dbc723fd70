// The config store: whatever a file holds or a run of operations writes, the file the store
// writes reads back as the table it was written from.
#include "src/config/config_manager.h"
#include "tests/fuzz/fuzz_support.h"

#include "engine/platform/files.h"

#include <vector>

namespace dusk::fuzz {

namespace {

using Kelvane::FormatError;
using Kelvane::Configuration::ConfigManager;
using Kelvane::Configuration::ConfigSection;

std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> snapshot() {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> out;
    for (const ConfigSection& s : ConfigManager::ConfigDictionary()) out.emplace_back(s.name, s.entries);
    return out;
}

// The table written in full and read by a fresh store must come back entry for entry.
void checkWrittenTableReadsBack(ConfigManager& store) {
    auto before = snapshot();
    if (before.empty()) return;
    auto& first = before.front();
    store.Serialize(first.first, first.second.front().first, first.second.front().second);
    std::string written = files::readText(ConfigManager::GetFileAndPath("Fuzz")).value_or("");
    ConfigManager::ResetSharedState();
    ConfigManager reader;
    try {
        reader.Setup(false, "Fuzz");
    } catch (const FormatError& e) {
        throw RoundTripBroken(std::string("a written config file does not read back: ") + e.what() + "\n" + written);
    }
    require(snapshot() == before, "a written config file reads back different entries:\n" + written);
}

// Operations separated by 0x1F: an op letter, then section, key and value.
void runOperations(ConfigManager& store, const std::string& ops) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= ops.size(); ++i)
        if (i == ops.size() || ops[i] == '\x1f') {
            parts.push_back(ops.substr(start, i - start));
            start = i + 1;
        }
    for (size_t i = 0; i + 3 < parts.size() && i < 64; i += 4) {
        const std::string &op = parts[i], &section = parts[i + 1], &key = parts[i + 2], &value = parts[i + 3];
        char c = op.empty() ? 's' : op[0];
        if (c == 'r') store.RemoveSectionKey(section, key);
        else if (c == 'R') store.RemoveSection(section);
        else store.Serialize(section, key, value);
    }
}

}  // namespace

void configStore(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    freshDataFolder();
    ConfigManager::ResetSharedState();
    std::string rest = text(data + 1, size - 1);
    ConfigManager store;
    if (data[0] & 1) {
        store.Setup(false, "Fuzz");
        runOperations(store, rest);
        ConfigManager::ResetSharedState();
        ConfigManager reader;
        try {
            reader.Setup(false, "Fuzz");
        } catch (const FormatError& e) {
            throw RoundTripBroken(std::string("the store wrote a file it cannot read: ") + e.what());
        }
        checkWrittenTableReadsBack(reader);
    } else {
        files::createDirectory(ConfigManager::GetDataPath());
        files::writeText(ConfigManager::GetFileAndPath("Fuzz"), rest);
        try {
            store.Setup(false, "Fuzz");
        } catch (const FormatError&) {
            // Reading stops at a damaged line; what came before it must still write back.
        }
        checkWrittenTableReadsBack(store);
    }
    ConfigManager::ResetSharedState();
}

}  // namespace dusk::fuzz
