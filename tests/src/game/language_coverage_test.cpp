// What the player meets in play, read back from the running levels in English: every text a
// Text, a world text or a dropdown shows has an entry in the English table. The text
// collector checks the levels and the marked literals before the game runs; this walk also
// catches a text the code puts together or picks at run time that nobody marked.
#include "tests/src/support/headless_run.h"

#include "engine/core/engine.h"
#include "engine/platform/language.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "src/world/text_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

namespace {

// Something to read: a bare number, a key's name or a mark is shown as it is everywhere.
bool readable(const std::string& s) {
    int letters = 0;
    for (unsigned char c : s) letters += std::isalpha(c) || c >= 0x80;
    return letters > 1;
}

struct Untranslated {
    std::map<std::string, std::string> where;  // text -> the first object that showed it
    std::set<std::string> seen;
    void check(const dusk::TextTable& table, const std::string& text, const dusk::GameObject& at) {
        if (!readable(text)) return;
        seen.insert(text);
        if (!table.translatesWhole(text)) where.try_emplace(text, at.path());
    }
    void walk(const dusk::Engine& engine, const dusk::TextTable& table) {
        for (auto* t : engine.findObjectsOfType<dusk::Text>(true)) check(table, t->text, t->gameObject());
        for (auto* t : engine.findObjectsOfType<TextMesh>(true)) check(table, t->text, t->gameObject());
        for (auto* d : engine.findObjectsOfType<dusk::Dropdown>(true))
            for (const auto& o : d->options) check(table, o.text, d->gameObject());
    }
};

// Runs `level` the way the game does, walking its texts every few frames.
void walkLevel(const std::string& level, int frames, const std::string& replay, Untranslated& found) {
    const dusk::TextTable table =
        dusk::TextTable::load(std::string(DUSK_SOURCE_DIR) + "/content/languages/English.json");
    spine_test::TempDataDir data;
    spine_test::runLevel(data, level, 1, "", {});  // writes the default bindings
    std::string config = data.readConfig("GameConfig");
    config += "\n[Game]\nVolume \"1\"\nSensitivity \"15\"\nLanguage \"English\"\nCaptions \"True\"\n";
    data.writeConfig("GameConfig", config);

    dusk::setWindowHooks({[] { return std::string(); },
                          [&](dusk::Engine& engine, const dusk::RunOptions& o, const auto& afterFrame) {
                              // The ending reads no settings of its own: it keeps the language
                              // the house was played in.
                              engine.system<dusk::Language>().use("English");
                              for (std::int64_t f = 1; f <= *o.frames && !engine.quitRequested(); ++f) {
                                  engine.step(o.dt);
                                  afterFrame(f);
                                  if (f % 5 == 0) found.walk(engine, table);
                              }
                              found.walk(engine, table);
                              return 0;
                          }});
    dusk::RunOptions o;
    o.headless = false;
    o.level = level;
    o.frames = frames;
    if (!replay.empty()) {
        o.replay = (data.root() / "walk.replay").string();
        std::ofstream(o.replay) << replay;
    }
    o.dataDir = data.root().string();
    o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
    std::ostringstream out;
    EXPECT_EQ(dusk::runHeadless(o, out), 0) << out.str();
    dusk::setWindowHooks({});
}

TEST(EnglishTable, EveryTextShownInTheLevelsHasAnEntry) {
    Untranslated found;
    // The menu with its panels opened in turn, the house played through its options and
    // the inventory, the yard and the ending as they start.
    walkLevel("menu", 60, "", found);
    walkLevel("house", 200, spine_test::sourceFile("tests/src/menu/options/replays/house_settings.replay"), found);
    walkLevel("house", 60, "5 key down Tab\n6 key up Tab\n30 key down Tab\n31 key up Tab\n", found);
    walkLevel("yard", 60, "", found);
    walkLevel("ending", 60, "", found);
    EXPECT_GT(found.seen.size(), 100u) << "the walk reads the levels' texts";
    for (const auto& [text, at] : found.where) ADD_FAILURE() << "no English for \"" << text << "\" (" << at << ")";
}

}  // namespace
