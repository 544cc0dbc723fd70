// Reading config files into the shared table, and the queries on it.
#include "src/config/config_manager.h"

#include "engine/core/log.h"
#include "tests/src/support/temp_data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using Kelvane::FormatError;
using Kelvane::Configuration::ConfigManager;

namespace {

// "Input{Use=E}Game{Volume=0.5}"
std::string tableText() {
    std::string out;
    // Sections and entries are written in table order, so comparing the text checks their order as
    // well as their content.
    for (auto& s : ConfigManager::ConfigDictionary()) {
        out += s.name + "{";
        for (size_t i = 0; i < s.entries.size(); ++i)
            out += (i ? "," : "") + s.entries[i].first + "=" + s.entries[i].second;
        out += "}";
    }
    return out;
}

// The comma goes before each item but the first, so {"k", "k"} gives "k,k" and an empty list gives
// an empty text.
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + v[i];
    return out;
}

struct ConfigReadTest : ::testing::Test {
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    ConfigManager config;
};

TEST_F(ConfigReadTest, ReadsSectionsValuesAndKeysInFileOrder) {
    data.writeConfig("GameConfig", "[Input]\nUse \"E\"\n\n[Game]\nVolume \"0.5\"\n");
    config.Setup(false, "GameConfig");
    EXPECT_EQ(tableText(), "Input{Use=E}Game{Volume=0.5}");
    EXPECT_EQ(config.Deserialize("Game", "Volume"), std::optional<std::string>("0.5"));
    EXPECT_EQ(joined(config.ConfigKeysCache), "Use,Volume");
    EXPECT_TRUE(config.ContainsSection("Input"));
    EXPECT_EQ(config.GetSectionKeys("Input"), 1);
    // A section that does not exist counts as zero keys and is not an error.
    EXPECT_EQ(config.GetSectionKeys("Graphic"), 0);
}

// table is the expected result in the form of tableText() and keys the expected key cache in the
// form of joined(), so a repeated key or a changed order shows up in a failure.
struct ReadCase {
    const char* name;
    const char* text;
    const char* table;
    const char* keys;
    // GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes
    // of the struct.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigReadCases : public ConfigReadTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ConfigReadCases, Reads) {
    data.writeConfig("GameConfig", GetParam().text);
    config.Setup(false, "GameConfig");
    EXPECT_EQ(tableText(), GetParam().table);
    EXPECT_EQ(joined(config.ConfigKeysCache), GetParam().keys);
}

// A line is cut at its quotes, so k"a"b" gives the key k and the value a, and the rest is dropped.
// A section enters the table with its first accepted entry, which is why a section holding just a
// white space value leaves the table empty. The cache gets a key for each accepted line, so a
// repeated k is listed twice while the table keeps the last value. A repeated header adds to the
// first section of that name: m joins k in A, yet the cache keeps the file order k, j, m.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigReadCases,
    ::testing::Values(
        ReadCase{"ThirdQuoteDropsTheRest", "[A]\nk\"a\"b\"\n", "A{k=a}", "k"},
        ReadCase{"EntryBeforeFirstHeaderIgnored", "x \"1\"\n[A]\ny \"2\"\n", "A{y=2}", "y"},
        ReadCase{"EmptyQuotesIgnored", "[A]\nk \"\"\nj \"1\"\n", "A{j=1}", "j"},
        ReadCase{"WhiteSpaceValueIgnored", "[A]\nk \"   \"\n", "", ""},
        ReadCase{"KeyAndValueTrimmed", "[A]\n  k  \"  v w  \"\n", "A{k=v w}", "k"},
        ReadCase{"OneQuoteTakesTheRest", "[A]\nk \"v\n", "A{k=v}", "k"},
        ReadCase{"LastOccurrenceWinsCacheKeepsBoth", "[A]\nk \"1\"\nk \"2\"\n", "A{k=2}", "k,k"},
        ReadCase{"RepeatedHeadersMerge", "[A]\nk \"1\"\n[B]\nj \"2\"\n[A]\nm \"3\"\n", "A{k=1,m=3}B{j=2}", "k,j,m"},
        ReadCase{"EmptySectionNameSkipsEntries", "[]\nk \"1\"\n[A]\nj \"2\"\n", "A{j=2}", "j"},
        ReadCase{"HeaderNameNotTrimmed", "[ A ]\nk \"1\"\n", " A {k=1}", "k"},
        ReadCase{"CrLfAndCrEndLines", "[A]\r\nk \"1\"\r[B]\rj \"2\"", "A{k=1}B{j=2}", "k,j"},
        ReadCase{"KeysAreCaseSensitive", "[A]\nk \"1\"\nK \"2\"\n", "A{k=1,K=2}", "k,K"}),
    [](const auto& info) { return std::string(info.param.name); });

// tableBefore is what the table must hold once reading has stopped at the damaged line.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* tableBefore;
    friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigMalformed : public ConfigReadTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(ConfigMalformed, StopsAtTheLineKeepingWhatWasRead) {
    data.writeConfig("GameConfig", GetParam().text);
    // Logging is switched on here, so the empty log checked below shows that the exception comes
    // before the set-up lines would be written.
    EXPECT_THROW(config.Setup(true, "GameConfig"), FormatError);
    EXPECT_EQ(tableText(), GetParam().tableBefore);
    // Each case has at most one good entry before its damaged line, so the cache holds one key, or
    // none when the first line is the damaged one.
    EXPECT_EQ(config.ConfigKeysCache.size(), ConfigManager::ConfigDictionary().empty() ? 0u : 1u);
    EXPECT_TRUE(log.texts().empty()) << "no set-up lines after a format error";
}

// A header has to fill its line exactly; with a space on either side it is neither a header nor an
// entry. A line of spaces fails too, although a truly empty line is accepted between sections.
// Whatever follows the damaged line is not read, so j is missing from each expected table.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigMalformed,
    ::testing::Values(MalformedCase{"HeaderWithLeadingSpaces", "[A]\nk \"1\"\n  [B]\nj \"2\"\n", "A{k=1}"},
                      MalformedCase{"HeaderWithTrailingSpace", "[A]\nk \"1\"\n[B] \nj \"2\"\n", "A{k=1}"},
                      MalformedCase{"LineOfSpaces", "[A]\nk \"1\"\n   \nj \"2\"\n", "A{k=1}"},
                      MalformedCase{"WordWithoutQuotes", "[A]\nk \"1\"\nvolume 3\n", "A{k=1}"},
                      MalformedCase{"FirstLineDamaged", "garbage\n[A]\nk \"1\"\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigReadTest, SetupLogsTheFileAndWhetherItIsMissing) {
    // The file does not exist, and set-up still succeeds: it names the file first, then reports it
    // as not found, and throws nothing.
    config.Setup(true, "GameConfig");
    std::string path = ConfigManager::GetFileAndPath("GameConfig");
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"<color=green>Config File Setup:</color> " + path,
                                                     "<color=red>Config File Not Found:</color> " + path}));
    EXPECT_TRUE(std::filesystem::is_directory(data.root() / "Data")) << "set-up makes the Data folder";
    log.clear();
    // The same missing file gives no lines at all when logging is off.
    ConfigManager quiet;
    quiet.Setup(false, "GameConfig");
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(ConfigReadTest, PathsAreBuiltFromTheDataPath) {
    std::string root = data.root().string();
    EXPECT_EQ(ConfigManager::GetDataPath(), root + "/Data/");
    EXPECT_EQ(ConfigManager::GetFileAndPath("GameConfig"), root + "/Data/GameConfig.cfg");
    // The folder argument brings its own leading slash, and Data is added below it, so "/Saves"
    // leads to /Saves/Data/ under the root.
    EXPECT_EQ(ConfigManager::GetFileAndPathFolder("GameConfig", "/Saves"), root + "/Saves/Data/GameConfig.cfg");
    config.Setup(false, "GameConfig");
    // filepath() is the folder with its closing slash, while filename() is the full path with the
    // extension.
    EXPECT_EQ(ConfigManager::filepath(), root + "/Data/");
    EXPECT_EQ(ConfigManager::filename(), root + "/Data/GameConfig.cfg");
    EXPECT_EQ(config.config, std::optional<std::string>("GameConfig"));
}

TEST_F(ConfigReadTest, DeserializeTellsMissingSectionFromMissingKey) {
    data.writeConfig("GameConfig", "[Game]\nVolume \"1\"\n");
    config.Setup(true, "GameConfig");
    // The set-up lines are dropped so that just the two lookup messages remain to be compared, in
    // the order of the calls.
    log.clear();
    EXPECT_EQ(config.Deserialize("Graphic", "Volume"), std::nullopt);
    EXPECT_EQ(config.Deserialize("Game", "Sensitivity"), std::nullopt);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"<color=yellow>No section with this name found</color>",
                                                     "<color=yellow>No key in this section found</color>"}));
}

TEST_F(ConfigReadTest, ContainsKeyValueIsASubstringTest) {
    data.writeConfig("GameConfig", "[Game]\nVolume \"10.5\"\n");
    config.Setup(false, "GameConfig");
    // The stored "10.5" contains "0.5", so this is true although the values differ. A caller that
    // needs equality has to compare the result of Deserialize.
    EXPECT_TRUE(config.ContainsKeyValue("Game", "Volume", "0.5"));
    EXPECT_TRUE(config.ContainsKeyValue("Game", "Volume", "10.5"));
    EXPECT_FALSE(config.ContainsKeyValue("Game", "Volume", "0.6"));
    // An empty text is part of any string, so the false here comes from the missing key.
    EXPECT_FALSE(config.ContainsKeyValue("Game", "Sensitivity", ""));
    EXPECT_FALSE(config.ContainsKeyValue("Graphic", "Volume", "0.5"));
    EXPECT_TRUE(config.ContainsSectionKey("Game", "Volume"));
    EXPECT_FALSE(config.ContainsSectionKey("Game", "volume"));
}

// Presence queries ask for two things: that this instance has been set up, and that its file is
// still on disk. Deserialize and GetSectionKeys ask for neither and answer straight from the
// shared table, so the two groups can disagree about the same key.
TEST_F(ConfigReadTest, PresenceQueriesNeedThisInstancesFile) {
    data.writeConfig("GameConfig", "[Game]\nVolume \"1\"\n");
    config.Setup(false, "GameConfig");
    ConfigManager never;
    EXPECT_FALSE(never.ContainsSection("Game")) << "an instance that never set up";
    EXPECT_FALSE(never.ContainsSectionKey("Game", "Volume"));
    EXPECT_EQ(never.Deserialize("Game", "Volume"), std::optional<std::string>("1")) << "the table is shared";
    EXPECT_EQ(never.GetSectionKeys("Game"), 1) << "no file test";

    // The file is deleted behind the manager's back, which leaves the table as it was; the value
    // can still be read while the presence queries turn false.
    std::filesystem::remove(data.configPath("GameConfig"));
    EXPECT_FALSE(config.ContainsSection("Game")) << "the file is gone";
    EXPECT_FALSE(config.ContainsKeyValue("Game", "Volume", "1"));
    EXPECT_EQ(config.Deserialize("Game", "Volume"), std::optional<std::string>("1"));
}

// Set-up copies the file into the table once. A later change on disk stays unseen, and the old
// value 1 is still returned.
TEST_F(ConfigReadTest, NothingIsReadAgainAfterSetup) {
    data.writeConfig("GameConfig", "[Game]\nVolume \"1\"\n");
    config.Setup(false, "GameConfig");
    data.writeConfig("GameConfig", "[Game]\nVolume \"0.2\"\n");
    EXPECT_EQ(config.Deserialize("Game", "Volume"), std::optional<std::string>("1"));
}

TEST_F(ConfigReadTest, PlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    };
    // The empty name counts as plain. Two dots are refused anywhere, even in "a..b", and so are
    // both kinds of slash and control characters. The name with a zero byte is built with its
    // length, 4 + 1 + 6 = 11, because without it the string would end at "Game" and pass as plain.
    for (const Case& c : std::vector<Case>{{"GameConfig", true},
                                           {"", true},
                                           {"My Config-2", true},
                                           {"../GameConfig", false},
                                           {"..", false},
                                           {"a..b", false},
                                           {"Saves/GameConfig", false},
                                           {"/etc/passwd", false},
                                           {"C:\\x", false},
                                           {std::string("Game\0Config", 11), false},
                                           {"line\nbreak", false}})
        EXPECT_EQ(ConfigManager::IsPlainFileName(c.name), c.plain) << c.name;
}

}  // namespace
