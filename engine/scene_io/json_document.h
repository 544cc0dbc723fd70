#pragma once
// A JSON file kept together with the text position of every value. Level errors are found
// long after the text is parsed (a dangling reference, an unknown field), and a designer
// needs the line and column of the offending value, not a byte offset. A good file never
// asks for a position, so they are found only when the first one is asked for.
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace dusk {

// Key order is kept so that errors come out in file order and written levels read like
// the ones designers wrote.
using Json = nlohmann::ordered_json;

struct TextPos {
    int line = 0;    // 1-based; 0: unknown
    int column = 0;  // 1-based, in characters
};

// The text is not JSON.
class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(TextPos p, const std::string& message) : std::runtime_error(message), pos(p) {}
    TextPos pos;
};

class JsonDocument {
public:
    // Throws JsonSyntaxError with the position of the fault.
    static std::shared_ptr<const JsonDocument> parse(std::string text, std::string fileName);

    const std::string& fileName() const { return fileName_; }
    const Json& root() const { return *root_; }
    // Where a value of this document starts; {0, 0} for values not from this document.
    TextPos positionOf(const Json& value) const;
    // Where the key of an object member starts (the value's position for list items).
    TextPos keyPositionOf(const Json& value) const;

    struct DuplicateKey {
        std::string key;
        TextPos pos;
    };
    // Keys given twice in one object: the parser keeps only the last, so a designer's
    // earlier value would be lost without a word.
    const std::vector<DuplicateKey>& duplicateKeys() const { return duplicates_; }

private:
    friend class JsonScanner;
    void findPositions() const;
    struct Where {
        TextPos value;
        TextPos key;
    };
    // Where each value starts, by the value's address: an open table, since a level has a
    // value every few bytes and a node per value costs more than reading the text.
    class Positions {
    public:
        void reserve(size_t n);
        void set(const Json* key, Where where);
        const Where* find(const Json* key) const;

    private:
        struct Slot {
            const Json* key = nullptr;
            Where where;
        };
        size_t slotOf(const Json* key) const;
        void rehash(size_t capacity);
        std::vector<Slot> slots_;
        size_t used_ = 0;
    };
    std::string fileName_;
    std::string text_;
    std::unique_ptr<Json> root_;  // never moves, so value addresses stay valid keys
    mutable std::once_flag scanned_;
    mutable Positions where_;
    std::vector<DuplicateKey> duplicates_;
};

// Line and column of a byte offset (0-based) in `text`.
TextPos positionOfOffset(const std::string& text, size_t offset);

}  // namespace dusk
