// The language in the house: a switch changes what the HUD, the menus, the keypad and an
// item's row show from the next dump on, while every text field keeps the text as designed;
// the stored setting is read when the level starts and written by the row's Apply.
#include "tests/src/support/headless_run.h"

#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using spine_test::Json;
namespace fs = std::filesystem;

// A selector is an object path, a colon and a component name. The tests add "@frame" to dump that
// component at a frame, or ".Method=argument@frame" to call a method on it.
const std::string kHint = "HUD/InGameHUD/HintText:Text";
const std::string kRow = "HUD/InGameHUD/NotificationPanel/NotificationRow(Clone)/Text:Text";
const std::string kLeanLeft = "HUD/Options/ControlsPanel/Rows/LeanLeft/Label:Text";
const std::string kLanguageRow = "HUD/Options/OptionsPanel/Sections/General/Language/Choice:Dropdown";
const std::string kLanguages = "HUD/Options:LanguageOptions";

// The text as drawn: the designed text in the default language, else the dump's "shown".
std::string shown(const Json& dump) {
    return dump.contains("state") ? dump["state"]["shown"].get<std::string>() : dump["fields"]["text"].get<std::string>();
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HouseLanguage, TheSwitchShowsAtOnceWhileTheTextsStayAsDesigned) {
    spine_test::TempDataDir data;
    // The hint and the pickup row are made at frame 2 in the default language, so their English at
    // frame 4 has to come from texts that were already on screen. Calls for a frame take effect
    // before that frame's dumps, which is why the switch at 4 can be checked at 4.
    auto r = spine_test::runLevel(
        data, "house", 6, "",
        {kHint + "@3", kRow + "@3", kLeanLeft + "@3", "engine@3", kHint + "@4", kRow + "@4", kLeanLeft + "@4",
         "engine@4", kHint + "@6"},
        {"GAMEMANAGER.ShowHint=门被锁了，你需要用钥匙打开!@2", "GAMEMANAGER.AddPickupMessage=flashlight@2",
         kLanguages + ".SetLanguage=English@4", kLanguages + ".SetLanguage=Default@6"});
    // One entry per dump asked for. A shorter list means a selector found nothing, and the lookups
    // below would have nothing to read.
    ASSERT_EQ(r.at.size(), 9u) << r.log;
    // As designed: the dumps are those of a game without languages.
    for (const std::string& text : {kHint, kRow, kLeanLeft}) EXPECT_FALSE(r(text, 3).contains("state")) << text;
    EXPECT_EQ(r(kHint, 3)["fields"]["text"], "门被锁了，你需要用钥匙打开!");
    EXPECT_EQ(r(kRow, 3)["fields"]["text"], "捡起 FLASHLIGHT");
    EXPECT_EQ(r(kLeanLeft, 3)["fields"]["text"], "LeanLeft");
    EXPECT_EQ(r("engine", 3)["language"], "Default");
    // In English, in the very frame of the switch.
    EXPECT_EQ(r("engine", 4)["language"], "English");
    EXPECT_EQ(shown(r(kHint, 4)), "The door is locked. You need a key to open it!");
    // The row's text is put together from "捡起 {0}" and an upper-cased item name, so it is matched
    // as a pattern with the name filled in, not as one fixed entry.
    EXPECT_EQ(shown(r(kRow, 4)), "PICKED UP FLASHLIGHT");
    EXPECT_EQ(shown(r(kLeanLeft, 4)), "Lean left");
    EXPECT_EQ(r(kHint, 4)["fields"]["text"], "门被锁了，你需要用钥匙打开!") << "the key stays the designed text";
    // Going back needs no second translation: the designed text was kept in the field all along
    // and is drawn again.
    EXPECT_EQ(shown(r(kHint, 6)), "门被锁了，你需要用钥匙打开!");
    EXPECT_FALSE(has(r.log, "[error]")) << r.log;
}

// Puts the Language line right under the "[Game]" header, or adds that section at the end when the
// config has none. A Language line already there is not replaced; the new one lands ahead of it.
std::string withLanguage(std::string config, const std::string& name) {
    const std::string game = "[Game]\n";
    auto at = config.find(game);
    // The leading newline ends a last line that lacks its own, so the header still starts a line.
    if (at == std::string::npos) return config + "\n" + game + "Language \"" + name + "\"\n";
    return config.insert(at + game.size(), "Language \"" + name + "\"\n");
}

TEST(HouseLanguage, TheStoredLanguageShowsFromTheStartAndAnUnknownOneIsTheDefault) {
    struct Case {
        std::string stored;
        std::string inUse;
        // Index of the option the settings row has selected: 0 is Default, 1 is English.
        int row;
        std::string leanLeft;
        // How often the missing table is reported. The count is exact, so a warning repeated on
        // later frames fails too.
        size_t warnings;
    } cases[] = {
        {"English", "English", 1, "Lean left", 0},
        {"Klingon", "Default", 0, "LeanLeft", 1},
    };
    for (const Case& c : cases) {
        spine_test::TempDataDir data;
        // A one-frame run writes the default config, so the second run starts from a complete file
        // that differs in the language line alone.
        spine_test::runLevel(data, "house", 1, "", {});
        data.writeConfig("GameConfig", withLanguage(data.readConfig("GameConfig"), c.stored));
        auto r = spine_test::runLevel(data, "house", 2, "", {"engine@1", kLeanLeft + "@1", kLanguageRow + "@1"});
        ASSERT_EQ(r.at.size(), 3u) << r.log;
        EXPECT_EQ(r("engine", 1)["language"], c.inUse) << c.stored;
        EXPECT_EQ(shown(r(kLeanLeft, 1)), c.leanLeft) << c.stored;
        EXPECT_EQ(r(kLanguageRow, 1)["fields"]["value"], c.row) << c.stored;
        // An unknown stored name must not turn up as an extra choice, so "Klingon" leaves the list
        // at two as well.
        EXPECT_EQ(r(kLanguageRow, 1)["fields"]["options"].size(), 2u) << "Default and English";
        size_t warnings = 0;
        // Counts the matches by searching again from one character past the last one found.
        for (size_t at = r.log.find("Language \"" + c.stored + "\" has no table"); at != std::string::npos;
             at = r.log.find("Language \"" + c.stored + "\" has no table", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warnings) << r.log;
    }
}

TEST(HouseLanguage, TheRowsApplySwitchesAndStoresTheChoice) {
    spine_test::TempDataDir data;
    // Option 1, English, is picked a frame before the two Apply calls, and the dumps of frame 3
    // already show what those calls did.
    auto r = spine_test::runLevel(data, "house", 4, "", {kLeanLeft + "@3", "engine@3"},
                                  {kLanguageRow + ".SetValue=1@2", "HUD/Options:UIOptions.ApplyAllSettings@3",
                                   kLanguages + ".ApplyLanguage@3"});
    ASSERT_EQ(r.at.size(), 2u) << r.log;
    EXPECT_EQ(r("engine", 3)["language"], "English");
    EXPECT_EQ(shown(r(kLeanLeft, 3)), "Lean left");
    // The newline in front pins the setting to the start of a line in the stored file.
    EXPECT_TRUE(has(data.readConfig("GameConfig"), "\nLanguage \"English\"")) << data.readConfig("GameConfig");
}

// A content folder that is the game's own but for its languages: one table of the test's.
class FixtureContent {
public:
    explicit FixtureContent(const std::string& table) {
        // mkdtemp writes the unique name over the six X's in place, so it needs a buffer it may
        // change, and the finished path is then read back from the same string.
        std::string pattern = (fs::temp_directory_path() / "duskhouse-languages-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        const fs::path content = fs::path(DUSK_SOURCE_DIR) / "content";
        // "languages" must not be linked: create_directories below would accept the link, and
        // Test.json would be written through it into the source tree.
        for (auto& entry : fs::directory_iterator(content))
            if (entry.path().filename() != "languages") fs::create_symlink(entry.path(), root_ / entry.path().filename());
        fs::create_directories(root_ / "languages");
        // The file's base name is the language's name, which is why the test switches to "Test".
        dusk::files::writeText(root_ / "languages" / "Test.json", table);
    }
    ~FixtureContent() {
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        // remove_all deletes the links themselves and leaves the content they point to.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string path() const { return root_.string(); }

private:
    fs::path root_;
};

TEST(HouseLanguage, TheKeypadAndAnItemsNameShowInTheChosenLanguage) {
    // The folder is deleted when this object goes out of scope, so it is declared ahead of the run
    // that reads it.
    FixtureContent content(R"({"texts": {"DENIED": "REFUSÉ", "Flashlight": "Lampe torche", "捡起 {0}": "RAMASSÉ {0}"}})");
    spine_test::TempDataDir data;
    const std::string keypad = "House/Hall/Props/FrontDoorKeypad:Keypad";
    const std::string display = "House/Hall/Props/FrontDoorKeypad/Display:TextMesh";
    // The power is taken as back on, which wakes the keypad; a wrong code is typed.
    auto r = spine_test::runLevel(data, "house", 8, "", {display + "@7", kRow + "@7", "engine@7"},
                                  {kLanguages + ".SetLanguage=Test@1", "House/Hall/Props/FrontDoorKeypad.SetActive=true@1",
                                   keypad + ".InsertCode=1@2",
                                   keypad + ".InsertCode=1@3", keypad + ".InsertCode=1@4", keypad + ".InsertCode=1@5",
                                   keypad + ".InsertCode=11@6", "GAMEMANAGER.AddPickupMessage=Flashlight@6"},
                                  "", content.path());
    ASSERT_EQ(r.at.size(), 3u) << r.log;
    EXPECT_EQ(r("engine", 7)["language"], "Test");
    EXPECT_EQ(r(display, 7)["fields"]["text"], "DENIED");
    EXPECT_EQ(shown(r(display, 7)), "REFUSÉ");
    EXPECT_EQ(r(kRow, 7)["fields"]["text"], "捡起 FLASHLIGHT");
    // The row holds "捡起 FLASHLIGHT". The pattern gives "RAMASSÉ {0}", the name is found under
    // "Flashlight" despite the capitals, and "Lampe torche" is put in upper-cased like the name it
    // replaces.
    EXPECT_EQ(shown(r(kRow, 7)), "RAMASSÉ LAMPE TORCHE");
}

}  // namespace
