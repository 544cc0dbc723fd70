/*
 * Turns texts as designed into texts to show, by exact entry, by an entry's upper-case form, or by
 * a pattern with numbered slots. TextTable reads a JSON table, and index() derives the capitals
 * map and the sorted patterns that translate() searches; translate() and fillPattern() call each
 * other to look up the parts found in slots. Language holds at most one table with a cache of its
 * results, and the cache is cleared whenever the table changes. Without a table, texts come back
 * unchanged.
 */
#include "engine/platform/language.h"

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/json_fault.h"
#include "engine/platform/text_case.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace dusk {
namespace {

// Patterns inside patterns ("Press \"{0}\" {1}" whose {1} is itself a pattern) go this deep.
constexpr int kDepth = 3;

// A part a reader would want in their language: more than a single letter or mark.
bool needsEntry(std::string_view part) {
    // Each byte from 0x80 up counts, so a single Chinese character, three bytes in UTF-8, already
    // needs an entry, while "E" and "12" do not.
    int letters = 0;
    for (unsigned char c : part) letters += std::isalpha(c) != 0 || c >= 0x80;
    return letters > 1;
}
constexpr size_t kCacheLimit = 4096;

// Splits "捡起 {0}" into its literal pieces and slot numbers; false when it holds no slot.
bool splitPattern(const std::string& text, std::vector<std::string>& pieces, std::vector<int>& slots) {
    // There is one more piece than there are slots, and pieces may be empty: "捡起 {0}" gives the
    // pieces "捡起 " and "" with slot 0. A slot number is one digit, so "{10}" stays literal.
    pieces.assign(1, "");
    slots.clear();
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
            slots.push_back(text[i + 1] - '0');
            pieces.emplace_back();
            i += 3;
            continue;
        }
        pieces.back() += text[i++];
    }
    return !slots.empty();
}

// Matches the rest of `text`, from `at` (just after piece `k`), against the slots and pieces
// that follow; each slot takes at least one byte, the earliest split that works wins.
bool matchPieces(const std::vector<std::string>& pieces, std::string_view text, size_t k, size_t at,
                 std::vector<std::string_view>& parts) {
    if (k + 1 == pieces.size()) return at == text.size();
    const std::string& next = pieces[k + 1];
    if (k + 2 == pieces.size()) {
        // The last piece closes the text.
        if (text.size() < at + 1 + next.size() || text.substr(text.size() - next.size()) != next) return false;
        parts.push_back(text.substr(at, text.size() - next.size() - at));
        return true;
    }
    // Searching from at + 1 keeps the slot from being empty. For "{0} of {1}" and "a of b of c",
    // the first slot takes "a" and the last takes "b of c"; if the rest fails to match, the part
    // is popped and the next occurrence tried.
    for (size_t found = text.find(next, at + 1); found != std::string_view::npos; found = text.find(next, found + 1)) {
        parts.push_back(text.substr(at, found - at));
        if (matchPieces(pieces, text, k + 1, found + next.size(), parts)) return true;
        parts.pop_back();
    }
    return false;
}

}  // namespace

// A slot with no part stays in the text as written. Parts are appended without being scanned, so
// braces inside a part are not filled again.
std::string fillText(std::string_view pattern, const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}') {
            const auto n = static_cast<size_t>(pattern[i + 1] - '0');
            if (n < parts.size()) {
                out += parts[n];
                i += 3;
                continue;
            }
        }
        out += pattern[i++];
    }
    return out;
}

TextTable TextTable::parse(std::string_view json, const std::string& file) {
    if (auto fault = findJsonFault(json))
        throw LanguageError(file + ":" + std::to_string(fault->line) + ":" + std::to_string(fault->column) + ": " +
                            fault->message);
    nlohmann::json doc = nlohmann::json::parse(json);
    if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object())
        throw LanguageError(file + ": a language table is an object whose \"texts\" maps each text as designed to "
                                   "the text shown");
    TextTable t;
    for (auto& [designed, shown] : doc["texts"].items()) {
        if (!shown.is_string())
            throw LanguageError(file + ": the entry \"" + designed + "\" of \"texts\" is " + shown.type_name() +
                                ", not a text");
        t.texts_[designed] = shown.get<std::string>();
    }
    // Must follow the loop, since index() checks each capitals form against the complete set of
    // entries.
    t.index();
    return t;
}

TextTable TextTable::load(const std::filesystem::path& file) {
    auto text = files::readText(file);
    if (!text) throw LanguageError(file.string() + ": the language table cannot be read");
    return parse(*text, file.string());
}

void TextTable::index() {
    for (auto& [designed, shown] : texts_) {
        Pattern p;
        if (splitPattern(designed, p.pieces, p.slots)) {
            p.shown = shown;
            patterns_.push_back(std::move(p));
            continue;
        }
        // An entry written in capitals in the table wins over the derived one, and a text without
        // case, whose capitals equal itself, gets none.
        std::string capitals = upperCaseText(designed);
        if (capitals != designed && !texts_.count(capitals)) capitals_.emplace(std::move(capitals), upperCaseText(shown));
    }
    // Longer literal text first, so "You cannot carry more {0}" is tried before "{0}".
    auto literal = [](const Pattern& p) {
        size_t n = 0;
        for (auto& s : p.pieces) n += s.size();
        return n;
    };
    std::stable_sort(patterns_.begin(), patterns_.end(),
                     [&](const Pattern& a, const Pattern& b) { return literal(a) > literal(b); });
}

std::optional<std::string> TextTable::translate(std::string_view designed) const { return translate(designed, 0); }

bool TextTable::translatesWhole(std::string_view designed) const { return translate(designed, 0, true).has_value(); }

// Exact entries come first, then capitals, then patterns. Patterns are tried at depths 0 to 2; a
// part at depth 3 can only match an entry directly, which bounds the recursion.
std::optional<std::string> TextTable::translate(std::string_view designed, int depth, bool whole) const {
    const std::string key(designed);
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    if (auto it = capitals_.find(key); it != capitals_.end()) return it->second;
    if (depth >= kDepth) return std::nullopt;
    for (const Pattern& p : patterns_)
        if (auto shown = fillPattern(p, designed, depth, whole)) return shown;
    return std::nullopt;
}

std::optional<std::string> TextTable::fillPattern(const Pattern& p, std::string_view designed, int depth,
                                                  bool whole) const {
    const std::string& first = p.pieces.front();
    if (designed.substr(0, first.size()) != first) return std::nullopt;
    std::vector<std::string_view> parts;
    if (!matchPieces(p.pieces, designed, 0, first.size(), parts)) return std::nullopt;
    // Ten places cover each one-digit slot, so a slot that only the shown text has becomes empty
    // instead of staying as "{n}".
    std::vector<std::string> shownParts(10);
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto slot = static_cast<size_t>(p.slots[i]);
        std::optional<std::string> part = translate(parts[i], depth + 1, whole);
        // With whole set, "捡起 KEY" fails here if KEY has no entry, and the caller goes on to the
        // next pattern; otherwise KEY is shown as it is.
        if (!part && whole && needsEntry(parts[i])) return std::nullopt;
        shownParts[slot] = part.value_or(std::string(parts[i]));
    }
    return fillText(p.shown, shownParts);
}

std::vector<std::string> Language::available() const {
    std::vector<std::string> names;
    std::error_code ec;
    if (!folder_.empty())
        for (auto& entry : std::filesystem::directory_iterator(folder_, ec))
            if (entry.is_regular_file(ec) && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    // Added after sorting so that it stays first. A missing folder sets ec and yields just this
    // name.
    names.insert(names.begin(), kDefault);
    return names;
}

const std::string& Language::use(const std::string& name) {
    // Each level's options put the stored language in use as they start; the table in use
    // stays as it is.
    if (table_ && name == current_) return current_;
    // Reset before anything can fail, so each early return and a failed load leave the default
    // language. Cached texts belong to the old table and go with it.
    cache_.clear();
    table_.reset();
    current_ = kDefault;
    if (name.empty() || name == kDefault) return current_;
    // Only a name the folder lists is opened: the setting comes from a file the player can
    // edit, and must not reach a path of its own.
    auto names = available();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        Debug::LogWarning("Language \"" + name + "\" has no table in " + folder_.string() +
                          "; the texts show as designed");
        return current_;
    }
    try {
        table_ = TextTable::load(folder_ / (name + ".json"));
        current_ = name;
    } catch (const LanguageError& e) {
        Debug::LogError(std::string(e.what()) + "; the texts show as designed");
    }
    return current_;
}

void Language::useTable(const std::string& name, TextTable table) {
    cache_.clear();
    table_ = std::move(table);
    current_ = name;
}

std::string Language::shown(const std::string& designed) {
    if (!table_ || designed.empty()) return designed;
    if (auto it = cache_.find(designed); it != cache_.end()) return it->second;
    // The whole cache is dropped at 4096 texts. Texts without a translation are cached too, which
    // saves searching the patterns again on the next draw.
    if (cache_.size() >= kCacheLimit) cache_.clear();
    std::string text = table_->translate(designed).value_or(designed);
    cache_.emplace(designed, text);
    return text;
}

}  // namespace dusk
