/*
 * Runs a JSON text through the library's event parser without building a document, and reports the
 * first fault with its place. findJsonFault feeds the text to FaultFinder, which stores a byte
 * offset and a shortened message, and then walks the text up to that offset to work out line and
 * column.
 */
#include "engine/platform/json_fault.h"

#include <nlohmann/json.hpp>

namespace dusk {

namespace {

// Accepts every value and remembers only the first fault.
class FaultFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<JsonFault> fault;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }

    // Returning false ends the parse, so the first fault is the one kept. In {"a":1e999} the
    // number is reported after 10 bytes with a 5-byte token, which puts the offset at 5, where
    // 1e999 starts.
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        JsonFault f;
        // Syntax errors point at the character that broke the text; other faults (a
        // number out of range) are reported after their whole token.
        if (dynamic_cast<const nlohmann::detail::parse_error*>(&e))
            f.offset = position > 0 ? position - 1 : 0;
        else
            f.offset = position >= token.size() ? position - token.size() : 0;
        f.message = plainJsonMessage(e.what());
        fault = std::move(f);
        return false;
    }
};

}  // namespace

std::string plainJsonMessage(std::string_view what) {
    std::string m(what);
    // A syntax error's prefix ends at the colon after its column. A message without a position,
    // such as an overflow, only loses its bracketed name in the second cut.
    if (auto col = m.find(", column "); col != std::string::npos)
        if (auto colon = m.find(": ", col); colon != std::string::npos) m = m.substr(colon + 2);
    if (m.rfind("[json.exception", 0) == 0)
        if (auto sp = m.find("] "); sp != std::string::npos) m = m.substr(sp + 2);
    return m;
}

std::optional<JsonFault> findJsonFault(std::string_view text) {
    FaultFinder finder;
    nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    if (!finder.fault) return std::nullopt;
    JsonFault f = std::move(*finder.fault);
    // Continuation bytes of UTF-8 (10xxxxxx) do not advance the column, so a three-byte character
    // counts once.
    for (size_t i = 0; i < f.offset && i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++f.line;
            f.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++f.column;
        }
    }
    return f;
}

}  // namespace dusk
