#pragma once
// The language the player reads. Every text is written into levels and code as designed;
// what reaches the screen goes through the current language's table, keyed by that designed
// text, at the one place each kind of text is drawn (UI text, world text, on-screen controls).
// Game code therefore reads and compares designed texts only, and the default language shows
// them exactly as they are.
//
// A table is a JSON file named after its language (content/languages/English.json):
//   {"texts": {"门卡住了.": "The door is jammed.", "捡起 {0}": "PICKED UP {0}"}}
// "{0}", "{1}" in an entry stand for parts filled in at run time (an item's name); the parts
// are looked up in turn. A text shown in capitals (a HUD row) finds its entry in capitals.
#include "engine/core/engine.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dusk {

// A table that cannot be read: the message names the file and, for broken JSON, the line
// and column.
class LanguageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TextTable {
public:
    // `file` only names the source in errors.
    static TextTable parse(std::string_view json, const std::string& file);
    static TextTable load(const std::filesystem::path& file);

    // The text to show for `designed`, or nothing when the table has no entry for it.
    std::optional<std::string> translate(std::string_view designed) const;
    bool hasEntry(const std::string& designed) const { return texts_.count(designed) != 0; }
    // Whether the whole text shows translated: translate() keeps a part without an entry as
    // it is ("捡起 KEY"), which suits play but would hide a missing name from a check of
    // the table. Parts without letters (amounts, key names of one letter) need no entry.
    bool translatesWhole(std::string_view designed) const;
    size_t size() const { return texts_.size(); }

private:
    struct Pattern {
        std::vector<std::string> pieces;  // literal text around the slots: slots + 1 pieces
        std::vector<int> slots;           // which part ("{0}" → 0) each slot is
        std::string shown;
    };
    std::optional<std::string> translate(std::string_view designed, int depth, bool whole = false) const;
    std::optional<std::string> fillPattern(const Pattern& p, std::string_view designed, int depth, bool whole) const;
    void index();

    std::unordered_map<std::string, std::string> texts_;
    std::unordered_map<std::string, std::string> capitals_;  // upper-cased entry → upper-cased text
    std::vector<Pattern> patterns_;
};

// Fills "{0}", "{1}", ... of a designed pattern with `parts`, as the code that composes a
// text at run time does (and as the table's own patterns are matched).
std::string fillText(std::string_view pattern, const std::vector<std::string>& parts);

// Marks a literal in code that the player reads, so the text collector finds it
// (tools/languages/collect_texts.py); it is the text itself.
constexpr const char* playerText(const char* designed) { return designed; }

class Language : public EngineSystem {
public:
    static constexpr const char* kDefault = "Default";

    explicit Language(Engine&) {}

    // Where the tables are (the content folder's languages/); set before a level loads.
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // "Default" and then every table in the folder, by name.
    std::vector<std::string> available() const;

    // Switches at once: every text re-resolves the next time it is drawn. A name the folder
    // has no table for, or a table that cannot be read, leaves the default language with one
    // warning. Returns the language now in use.
    const std::string& use(const std::string& name);
    // A table made in code (tests), under its name.
    void useTable(const std::string& name, TextTable table);

    const std::string& current() const { return current_; }
    bool isDefault() const { return !table_; }
    // What the player reads for the designed text.
    std::string shown(const std::string& designed);

private:
    std::filesystem::path folder_;
    std::string current_ = kDefault;
    std::optional<TextTable> table_;
    // Texts already looked up; dynamic ones (a countdown) come and go, so it is bounded.
    std::unordered_map<std::string, std::string> cache_;
};

}  // namespace dusk
