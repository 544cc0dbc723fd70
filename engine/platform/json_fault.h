#pragma once
// Finding where a JSON text goes wrong, for every reader of the game's JSON files (levels,
// assets, the scene list, preferences). The JSON library reports syntax errors with a
// position but throws a number too large for a double (1e999) as a bare "out of range",
// which would otherwise escape a reader as an unexplained failure with no place to look.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dusk {

struct JsonFault {
    size_t offset = 0;  // byte offset where the faulty token starts
    int line = 1;       // 1-based
    int column = 1;     // 1-based, in characters
    std::string message;
};

// The first fault of `text`, or nothing when the whole text reads as JSON.
std::optional<JsonFault> findJsonFault(std::string_view text);

// The JSON library's message without its "[json.exception...] ... at line L, column C: "
// prefix, since every reader puts its own file and position in front.
std::string plainJsonMessage(std::string_view libraryMessage);

}  // namespace dusk
