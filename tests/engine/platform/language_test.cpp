// The language table: what a designed text shows as, how a damaged or unknown table falls
// back to the designed texts, and that a switch shows at once.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace dusk;
namespace fs = std::filesystem;

namespace {

// A temporary folder of language tables, removed with its contents when the test ends.
struct LanguageFolder {
    fs::path path;
    LanguageFolder() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/dusk-language-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~LanguageFolder() {
        // With an error code, remove_all reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // The name without its extension is what the language is later listed and chosen by.
    void write(const std::string& name, const std::string& json) const { files::writeText(path / (name + ".json"), json); }
};

// Holds plain texts, patterns with numbered parts, and one pattern whose translation swaps its
// parts. The raw string passes \" on to the JSON parser as an escaped quote.
const char* kTable = R"({"texts": {
    "门卡住了.": "The door is jammed.",
    "Batteries": "Piles",
    "捡起 {0}": "PICKED UP {0}",
    "Press \"{0}\" {1}": "Appuyez sur \"{0}\" {1}",
    "to read": "pour lire",
    "You cannot carry more {0}": "Plus de place pour {0}",
    "{1} before {0}": "{0} after {1}"
}})";

TEST(TextTable, ShowsEachKindOfDesignedText) {
    // A text without an entry of its own is matched against the patterns, and its parts are
    // translated in turn. "捡起 BATTERIES" fits "捡起 {0}", the part BATTERIES becomes PILES through
    // the capitals of "Batteries", and the result is "PICKED UP PILES". Capitals are the one
    // change of case accepted: "batteries" finds nothing.
    TextTable t = TextTable::parse(kTable, "test.json");
    struct Case {
        const char* designed;
        const char* shown;  // nullptr: no entry
    } cases[] = {
        {"门卡住了.", "The door is jammed."},
        {"Batteries", "Piles"},
        {"BATTERIES", "PILES"},  // a HUD row shows its text in capitals
        {"捡起 BATTERIES", "PICKED UP PILES"},
        {"捡起 KEY", "PICKED UP KEY"},  // a part without an entry stays as it is
        {"Press \"E\" to read", "Appuyez sur \"E\" pour lire"},
        {"You cannot carry more Batteries", "Plus de place pour Piles"},
        {"b before a", "a after b"},  // parts in another order
        {"捡起 ", nullptr},             // a part is never empty
        {"batteries", nullptr},
        {"Something else", nullptr},
    };
    for (const Case& c : cases) {
        auto shown = t.translate(c.designed);
        if (c.shown) {
            EXPECT_EQ(shown.value_or("<none>"), c.shown) << c.designed;
        }
        else EXPECT_FALSE(shown) << c.designed << " -> " << *shown;
    }
    // A check of the table asks more: every part with words in it has its own entry.
    EXPECT_TRUE(t.translatesWhole("捡起 BATTERIES"));
    EXPECT_TRUE(t.translatesWhole("Press \"E\" to read")) << "a key of one letter needs none";
    EXPECT_FALSE(t.translatesWhole("捡起 KEY"));
    EXPECT_FALSE(t.translatesWhole("Press \"E\" to shout"));
    EXPECT_FALSE(t.translatesWhole("Something else"));
}

TEST(TextTable, FillsPatternsTheWayTheCodeComposesTexts) {
    EXPECT_EQ(fillText("捡起 {0}", {"KEY"}), "捡起 KEY");
    EXPECT_EQ(fillText("Press \"{0}\" {1}", {"E", "to read"}), "Press \"E\" to read");
    EXPECT_EQ(fillText("{0} {2}", {"a"}), "a {2}") << "a part not given stays a placeholder";
    // The inserted "{1}" must stay as it is even though a second part exists, so a text that
    // happens to contain braces cannot pull in another part.
    EXPECT_EQ(fillText("{0}", {"{1}", "x"}), "{1}") << "parts are not filled again";
}

// Syntax errors carry line and column, while errors of structure name the entry or the expected
// shape. In the first case column 15 is the end of the second "Grab", which stands where a colon
// was due.
TEST(TextTable, ADamagedTableSaysWhereAndWhat) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"{\"texts\": {\n  \"Use\": \"Use\",\n  \"Grab\" \"Grab\"\n}}", "broken.json:3:15: syntax error"},
        {"{\"texts\": {\"Use\": 3}}", "broken.json: the entry \"Use\" of \"texts\" is number, not a text"},
        {"[\"Use\"]", "broken.json: a language table is an object whose \"texts\""},
        {"{\"text\": {}}", "broken.json: a language table is an object whose \"texts\""},
    };
    for (const Case& c : cases) {
        try {
            TextTable::parse(c.json, "broken.json");
            ADD_FAILURE() << c.json << " was read";
        } catch (const LanguageError& e) {
            // rfind from position 0 tests for a prefix, so the wording after the expected part may
            // change freely.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(Language, SwitchesAtOnceAndFallsBackToTheDesignedTexts) {
    LanguageFolder folder;
    folder.write("English", kTable);
    folder.write("Broken", "{\"texts\": {\"Use\": }");
    // Without the .json extension this file must not be offered as a language.
    files::writeText(folder.path / "notes.txt", "not a table");
    Engine engine;
    auto& language = engine.system<Language>();
    language.setFolder(folder.path);
    // Default comes first although it has no file, and Broken is listed although its table cannot
    // be read; the damage is found only on use.
    EXPECT_EQ(language.available(), (std::vector<std::string>{"Default", "Broken", "English"}));

    EXPECT_TRUE(language.isDefault());
    EXPECT_EQ(language.shown("门卡住了."), "门卡住了.");
    EXPECT_EQ(language.use("English"), "English");
    EXPECT_EQ(language.shown("门卡住了."), "The door is jammed.");
    EXPECT_EQ(language.shown("捡起 BATTERIES"), "PICKED UP PILES");
    EXPECT_EQ(language.shown("No entry"), "No entry");
    EXPECT_EQ(language.use("Default"), "Default");
    EXPECT_EQ(language.shown("门卡住了."), "门卡住了.") << "the earlier lookups are forgotten on the switch";

    LogCapture log;
    // A name has to match exactly: a path, an added extension or another case is refused like a
    // language that does not exist.
    for (const char* unknown : {"Klingon", "../English", "English.json", "english"}) {
        log.clear();
        // Back to English before each try, so that falling back to Default is a real switch and
        // not the state left by the round before.
        language.use("English");
        EXPECT_EQ(language.use(unknown), "Default") << unknown;
        EXPECT_EQ(language.shown("门卡住了."), "门卡住了.");
        EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u) << unknown;
    }
    log.clear();
    EXPECT_EQ(language.use("Broken"), "Default");
    // A table that exists but cannot be read is an error, while an unknown name is only a warning.
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Error)[0].find("Broken.json:1:19: "), std::string::npos) << log.texts(LogLevel::Error)[0];
    EXPECT_EQ(language.shown("Use"), "Use");
    log.clear();
    EXPECT_EQ(language.use(""), "Default") << "nothing stored is the default";
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
