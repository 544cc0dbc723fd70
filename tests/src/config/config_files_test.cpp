// Writing config files: the full writer's blank separators, the compact writer after a
// removal, sharing one table across instances and files, and the file operations.
#include "src/config/config_manager.h"

#include "engine/core/log.h"
#include "tests/src/support/temp_data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using Kelvane::Configuration::ConfigFileError;
using Kelvane::Configuration::ConfigManager;

namespace {

// The section table and the target file are static in ConfigManager, so config and further
// instances made by a test work on the same data, while the key cache and the config name belong
// to each instance.
struct ConfigWriteTest : ::testing::Test {
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    ConfigManager config;
    std::string file() const { return data.readConfig("GameConfig"); }
};

// The leading blank line depends on the file being replaced. A new file starts without one, a
// write over a file that starts with a header adds one, and the write after that drops it again.
// The blank line between two sections stays in both forms.
TEST_F(ConfigWriteTest, FullWriterAlternatesTheLeadingBlankAndSeparatesSections) {
    config.Setup(false, "GameConfig");
    config.Serialize("Input", "Use", "E");
    EXPECT_EQ(file(), "[Input]\nUse \"E\"\n");
    config.Serialize("Game", "Volume", "0.5");
    EXPECT_EQ(file(), "\n[Input]\nUse \"E\"\n\n[Game]\nVolume \"0.5\"\n");
    config.Serialize("Game", "Volume", "0.7");
    EXPECT_EQ(file(), "[Input]\nUse \"E\"\n\n[Game]\nVolume \"0.7\"\n");
    EXPECT_TRUE(config.ConfigKeysCache.empty()) << "writing does not touch the key cache";
}

TEST_F(ConfigWriteTest, RoundTripThroughAFreshStore) {
    config.Setup(false, "GameConfig");
    config.Serialize("Input", "Use", "E");
    config.Serialize("Input", "Fire", "Mouse0");
    config.Serialize("Game", "Volume", "0.5");
    config.Serialize("Game", "Name", "  padded  ");
    // Each kind of line break becomes one space, and the pair \r\n counts as a single break, so
    // the three breaks here give three spaces.
    config.Serialize("Game", "Note", "two\nlines\r\nthree\rfour");
    std::string written = file();
    EXPECT_NE(written.find("Note \"two lines three four\""), std::string::npos) << written;

    // The table outlives the instance that filled it. Without the reset the reader could find the
    // old entries there, and the test would pass even if the file were wrong.
    ConfigManager::ResetSharedState();
    ConfigManager reader;
    reader.Setup(false, "GameConfig");
    EXPECT_EQ(reader.ConfigKeysCache, (std::vector<std::string>{"Use", "Fire", "Volume", "Name", "Note"}));
    EXPECT_EQ(reader.Deserialize("Input", "Fire"), std::optional<std::string>("Mouse0"));
    EXPECT_EQ(reader.Deserialize("Game", "Name"), std::optional<std::string>("padded")) << "outer white space is lost";
    EXPECT_EQ(reader.Deserialize("Game", "Note"), std::optional<std::string>("two lines three four"));
}

TEST_F(ConfigWriteTest, EmptyPartsAreRefusedWithTheirMessage) {
    config.Setup(true, "GameConfig");
    // Set-up with logging on has already written its own lines; they are dropped so that back()
    // can only be a message from the loop.
    log.clear();
    struct Case {
        const char *section, *key, *value, *message;
    };
    for (const Case& c : std::vector<Case>{{"", "k", "v", "<color=yellow>Add section name!</color>"},
                                           {"S", "", "v", "<color=yellow>Add key name!</color>"},
                                           {"S", "k", "", "<color=yellow>Add key value!</color>"}}) {
        config.Serialize(c.section, c.key, c.value);
        EXPECT_EQ(log.texts().back(), c.message);
    }
    EXPECT_TRUE(ConfigManager::ConfigDictionary().empty());
    EXPECT_FALSE(std::filesystem::exists(data.configPath("GameConfig")));
}

// The writer tests for an empty value before any trimming, so three spaces pass and are written as
// they are. The reader trims them to nothing and skips the entry, and the section then has no keys
// to count.
TEST_F(ConfigWriteTest, WhiteSpaceValueIsWrittenButReadsBackAsNothing) {
    config.Setup(false, "GameConfig");
    config.Serialize("Game", "Blank", "   ");
    EXPECT_EQ(file(), "[Game]\nBlank \"   \"\n");
    ConfigManager::ResetSharedState();
    ConfigManager reader;
    reader.Setup(false, "GameConfig");
    EXPECT_EQ(reader.GetSectionKeys("Game"), 0);
}

// The target file is shared by all instances, so this holds only in a state where no instance has
// set one up yet.
TEST_F(ConfigWriteTest, WriteBeforeAnySetupIsAnError) {
    EXPECT_THROW(config.Serialize("Game", "Volume", "1"), ConfigFileError);
}

TEST_F(ConfigWriteTest, RemovingTheLastKeyRemovesTheSectionAndWritesCompactly) {
    data.writeConfig("GameConfig", "[Input]\nUse \"E\"\nFire \"Mouse0\"\n\n[Game]\nVolume \"1\"\n");
    config.Setup(false, "GameConfig");
    config.RemoveSectionKey("Game", "Volume");
    EXPECT_EQ(file(), "[Input]\nUse \"E\"\nFire \"Mouse0\"\n");
    config.RemoveSectionKey("Input", "Use");
    EXPECT_EQ(file(), "[Input]\nFire \"Mouse0\"\n");
    // Game held one key when Volume was removed, and Input held two when Use was removed, which
    // gives 1 and then 2. The lines appear although set-up was called with logging off.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"1", "2"})) << "the count before removal, always logged";
    config.RemoveSectionKey("Input", "Nothing");
    // Fire does exist, but under Input; the key is looked up in the named section only.
    config.RemoveSectionKey("Graphic", "Fire");
    EXPECT_EQ(log.texts().size(), 2u) << "a missing key does nothing";
}

TEST_F(ConfigWriteTest, CompactWriterHasNoBlankLines) {
    data.writeConfig("GameConfig", "[A]\na \"1\"\n\n[B]\nb \"2\"\n\n[C]\nc \"3\"\n");
    config.Setup(false, "GameConfig");
    config.RemoveSection("B");
    EXPECT_EQ(file(), "[A]\na \"1\"\n[C]\nc \"3\"\n");
    // Removing a section that is already gone leaves the file as it was and does not throw.
    config.RemoveSection("B");
    EXPECT_EQ(file(), "[A]\na \"1\"\n[C]\nc \"3\"\n");
    // Serialize goes through the full writer, so the file is rewritten by a second removal before
    // it is compared in the compact form.
    config.Serialize("A", "v", "line\nbreak");
    config.RemoveSection("C");
    EXPECT_EQ(file(), "[A]\na \"1\"\nv \"line break\"\n") << "a line break never splits an entry";
}

TEST_F(ConfigWriteTest, TwoInstancesShareOneTableAcrossTwoFiles) {
    data.writeConfig("A", "[Input]\nUse \"E\"\n");
    data.writeConfig("B", "[Game]\nVolume \"1\"\n");
    ConfigManager first, second;
    first.Setup(false, "A");
    second.Setup(false, "B");
    // Each cache lists the keys of the file its own instance read, even though the table by now
    // holds the sections of both files.
    EXPECT_EQ(first.ConfigKeysCache, std::vector<std::string>{"Use"});
    EXPECT_EQ(second.ConfigKeysCache, std::vector<std::string>{"Volume"});
    // The write goes through first, yet it lands in B, because second was set up last. The whole
    // table is written, so the Input section read from A ends up in B as well.
    first.Serialize("Game", "Sensitivity", "15");
    EXPECT_EQ(data.readConfig("B"), "\n[Input]\nUse \"E\"\n\n[Game]\nVolume \"1\"\nSensitivity \"15\"\n");
    EXPECT_EQ(data.readConfig("A"), "[Input]\nUse \"E\"\n") << "writes go to the last set-up file";
    EXPECT_EQ(second.Deserialize("Game", "Sensitivity"), std::optional<std::string>("15"));
    EXPECT_TRUE(first.ContainsSection("Game")) << "A still exists, and the table is shared";
}

TEST_F(ConfigWriteTest, RemoveFileKeepsTheTableAndTheNextWriteRecreatesIt) {
    config.Setup(true, "GameConfig");
    config.Serialize("Game", "Volume", "1");
    log.clear();
    std::string path = ConfigManager::GetFileAndPath("GameConfig");
    config.RemoveFile("GameConfig");
    // The second call finds no file and only logs that; it does not throw.
    config.RemoveFile("GameConfig");
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"<color=red>Config File Removed:</color> " + path,
                                                     "<color=yellow>Config File Not Found:</color> " + path}));
    EXPECT_EQ(config.Deserialize("Game", "Volume"), std::optional<std::string>("1"));
    // The file is rebuilt from the whole table, so Volume returns with the new key. It has no
    // leading blank line because there was no file to replace.
    config.Serialize("Game", "Sensitivity", "2");
    EXPECT_EQ(file(), "[Game]\nVolume \"1\"\nSensitivity \"2\"\n");
}

TEST_F(ConfigWriteTest, DuplicateFileNeverOverwrites) {
    config.Setup(true, "GameConfig");
    config.Serialize("Game", "Volume", "1");
    data.writeConfig("Taken", "[Other]\nx \"y\"\n");
    config.DuplicateFile("GameConfig", "Copy");
    // An existing target is left untouched and nothing is thrown, so a caller has to look at the
    // target to learn whether the copy was made.
    config.DuplicateFile("GameConfig", "Taken");
    EXPECT_EQ(data.readConfig("Copy"), file());
    EXPECT_EQ(data.readConfig("Taken"), "[Other]\nx \"y\"\n");
    log.clear();
    config.DuplicateFile("Missing", "Other");
    EXPECT_EQ(log.texts(), std::vector<std::string>{"<color=yellow>Config File Not Found:</color> " +
                                                    ConfigManager::GetFileAndPath("Missing")});
}

TEST_F(ConfigWriteTest, ExistenceTests) {
    // An empty file still counts as existing; the queries look at the presence of the file and not
    // at its content.
    data.writeConfig("GameConfig", "");
    std::filesystem::create_directories(data.root() / "Saves" / "Data");
    dusk::files::writeText(data.root() / "Saves" / "Data" / "Slot.cfg", "");
    EXPECT_TRUE(ConfigManager::ExistFile("GameConfig"));
    EXPECT_FALSE(ConfigManager::ExistFile("Other"));
    // The folder form looks in the Data folder below the given folder, here Saves/Data/Slot.cfg,
    // which is why the plain Data path does not find Slot two lines further down.
    EXPECT_TRUE(ConfigManager::ExistFileInFolder("Slot", "/Saves"));
    EXPECT_TRUE(ConfigManager::ExistFileWithPath(ConfigManager::GetDataPath(), "GameConfig"));
    EXPECT_FALSE(ConfigManager::ExistFileWithPath(ConfigManager::GetDataPath(), "Slot"));
}

// SetupFolder redirects the shared target, so the next Serialize writes to Saves/Data/Slot.cfg,
// but the instance's own config name stays unset.
TEST_F(ConfigWriteTest, SetupFolderWritesThereWithoutChangingThisInstancesFile) {
    ConfigManager folder;
    folder.SetupFolder(false, "/Saves", "Slot");
    folder.Serialize("Game", "Volume", "1");
    EXPECT_TRUE(ConfigManager::ExistFileInFolder("Slot", "/Saves"));
    EXPECT_EQ(folder.config, std::nullopt);
}

// A config file name, from a level field or the preference store, never reaches a file
// outside the Data folder: the file operations refuse it and the queries answer no.
TEST_F(ConfigWriteTest, NamesThatLeaveTheDataFolderAreRefused) {
    // This file sits one level above Data, exactly where "../outside" would lead. A false answer
    // for that name therefore comes from the name check and not from a missing file.
    dusk::files::writeText(data.root() / "outside.cfg", "[Game]\nVolume \"1\"\n");
    for (const char* name : {"../outside", "../../x", "/etc/passwd", "a/b", "a\\b", "line\nbreak"}) {
        EXPECT_FALSE(ConfigManager::ExistFile(name)) << name;
        EXPECT_THROW(config.Setup(false, name), ConfigFileError) << name;
        EXPECT_THROW(config.RemoveFile(name), ConfigFileError) << name;
        // GameConfig does not exist here either, and a missing source is normally just logged. The
        // throw shows that the target name is checked before that.
        EXPECT_THROW(config.DuplicateFile("GameConfig", name), ConfigFileError) << name;
        EXPECT_THROW(config.SetupFolder(false, "/Saves", name), ConfigFileError) << name;
    }
    // The folder part is checked as well, even when the file name itself is plain.
    EXPECT_THROW(config.SetupFolder(false, "/../..", "Slot"), ConfigFileError);
    EXPECT_FALSE(ConfigManager::ExistFileInFolder("outside", "/.."));
    EXPECT_EQ(config.config, std::nullopt);
    EXPECT_EQ(ConfigManager::filename(), std::nullopt) << "a refused set-up changes nothing";
    EXPECT_TRUE(ConfigManager::ConfigDictionary().empty());
    EXPECT_TRUE(dusk::files::exists(data.root() / "outside.cfg"));
}

// A section or key name with a line break would write a file that stops every later start
// with a format error; a quote in a key would cut the key when read back.
TEST_F(ConfigWriteTest, SectionAndKeyNamesThatCannotBeReadBackAreRefused) {
    config.Setup(false, "GameConfig");
    config.Serialize("Game", "Volume", "0.5");
    struct Case {
        const char *section, *key;
    };
    for (Case c : {Case{"Ga\nme", "Volume"}, Case{"Game", "Vol\rume"}, Case{"Game", "Vol\"ume"}, Case{"In\r\nput", "Use"}}) {
        // The captured lines pile up, so they are cleared in each round to count exactly one error
        // for each refused pair. The refusal is a logged error and not an exception, and nothing
        // enters the table.
        log.clear();
        config.Serialize(c.section, c.key, "1");
        EXPECT_EQ(log.texts(dusk::LogLevel::Error).size(), 1u) << c.section << " " << c.key;
        EXPECT_FALSE(config.Deserialize(c.section, c.key).has_value());
    }
    // Brackets inside a section name and a space inside a key are accepted, because both survive
    // being written and read back.
    config.Serialize("Game [x]", "Look speed", "2");
    ConfigManager::ResetSharedState();
    ConfigManager reader;
    reader.Setup(false, "GameConfig");
    EXPECT_EQ(reader.Deserialize("Game", "Volume"), std::optional<std::string>("0.5"));
    EXPECT_EQ(reader.Deserialize("Game [x]", "Look speed"), std::optional<std::string>("2"));
}

// Many sections and keys read back complete, and removals keep every lookup right; a
// stray temporary of a killed save is cleared at set-up.
TEST_F(ConfigWriteTest, ManySectionsReadBackAndRemovalsKeepLookupsRight) {
    std::string text;
    for (int s = 0; s < 300; ++s) {
        text += "[S" + std::to_string(s) + "]\n";
        // Each value is the section number times ten plus the key number, so S299 K4 holds 2994
        // and S1 K4 holds 14. No two entries share a value, and a lookup that lands on the wrong
        // entry is noticed.
        for (int k = 0; k < 5; ++k) text += "K" + std::to_string(k) + " \"" + std::to_string(s * 10 + k) + "\"\n";
    }
    data.writeConfig("GameConfig", text);
    dusk::files::writeText(data.configPath("GameConfig").string() + ".tmp", "half a save");
    config.Setup(false, "GameConfig");
    EXPECT_FALSE(std::filesystem::exists(data.configPath("GameConfig").string() + ".tmp"));
    EXPECT_EQ(ConfigManager::ConfigDictionary().size(), 300u);
    EXPECT_EQ(config.Deserialize("S299", "K4"), std::optional<std::string>("2994"));
    // Removing the first section moves every later one forward by a place, and removing K0 does
    // the same to the keys of S1. Lookups by name must still find S299 K4 and S1 K4 afterwards.
    config.RemoveSection("S0");
    config.RemoveSectionKey("S1", "K0");
    EXPECT_EQ(config.Deserialize("S299", "K4"), std::optional<std::string>("2994"));
    EXPECT_EQ(config.Deserialize("S1", "K4"), std::optional<std::string>("14"));
    EXPECT_FALSE(config.Deserialize("S1", "K0").has_value());
    config.Serialize("S1", "K0", "new");
    EXPECT_EQ(config.GetSectionKeys("S1"), 5);
    // A removed section that is written again is appended at the end and does not return to its
    // old place.
    config.Serialize("S0", "K0", "back");
    EXPECT_EQ(ConfigManager::ConfigDictionary().back().name, "S0");
}

}  // namespace
