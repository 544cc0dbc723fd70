// The value parser: a text it accepts, written back the way the game writes values, gives
// the same value again.
#include "src/config/parse_primitives.h"
#include "tests/fuzz/fuzz_support.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <typeindex>

namespace dusk::fuzz {

namespace {

using Kelvane::FormatError;
using Kelvane::Parser::Boxed;
using Kelvane::Parser::Color;
using Kelvane::Parser::ParsePrimitives;

// Without a precision, to_chars gives the shortest text that reads back to exactly the same
// number, and 64 characters hold any float or double. NaN and the infinities are spelled out
// because to_chars would write them as nan and inf. The buffer is not null-terminated, so the
// string ends at r.ptr.
template <class F>
std::string floating(F f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// A 16-bit unit needs at most three bytes: 0xE9 becomes C3 A9. Half of a surrogate pair is encoded
// by itself as three bytes.
std::string utf8(char16_t c) {
    std::string s;
    if (c < 0x80) s += static_cast<char>(c);
    else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Channels must lie in 0 to 1, or the digit index leaves the table. Rounding to the nearest step
// turns 0.5 into 127.5, then 128, written as 80.
std::string html(const Color& c) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "#";
    for (int i = 0; i < 4; ++i) {
        int v = static_cast<int>(std::lround(c[i] * 255.0f));
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

// The character type needs its own branch, since to_string would write its number. The small
// integers can fall through: they widen to int and come out as digits.
std::string written(const Boxed& b) {
    return std::visit(
        [](auto v) -> std::string {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return floating(v);
            else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, char16_t>) return utf8(v);
            else if constexpr (std::is_same_v<T, Color>) return html(v);
            else if constexpr (std::is_same_v<T, dusk::KeyCode>) return dusk::keyCodeName(v);
            else return std::to_string(v);
        },
        b);
}

// The same value, bit for bit where it is a number (NaN equals NaN, -0 is not 0).
bool same(const Boxed& a, const Boxed& b) {
    // Different alternatives must be turned away first, because std::get below throws on a
    // mismatch.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](auto x) {
            auto y = std::get<decltype(x)>(b);
            if constexpr (std::is_floating_point_v<decltype(x)>) return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y));
            else return x == y;
        },
        a);
}

// The input's first byte picks a type by position, modulo the 12 entries, so 13 means uint32.
// Reordering or adding entries changes which type a kept input exercises.
const std::type_index kTypes[] = {typeid(std::int32_t), typeid(std::uint32_t), typeid(std::int64_t), typeid(std::uint64_t),
                                  typeid(float),        typeid(double),        typeid(bool),         typeid(char16_t),
                                  typeid(std::int16_t), typeid(std::uint8_t),  typeid(Color),        typeid(dusk::KeyCode)};

}  // namespace

void valueParser(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    std::type_index type = kTypes[data[0] % std::size(kTypes)];
    std::string value = text(data + 1, size - 1);
    ParsePrimitives parser;
    std::optional<Boxed> first;
    try {
        first = parser.ChangeType(type, value);
    } catch (const FormatError&) {
        return;
    }
    // This must come before the value is dereferenced below.
    require(first.has_value(), "a supported type gave no value");
    std::string back = written(*first);
    std::optional<Boxed> again;
    try {
        again = parser.ChangeType(type, back);
    } catch (const FormatError& e) {
        throw RoundTripBroken("'" + value + "' reads, but its written form '" + back + "' does not: " + e.what());
    }
    require(again && same(*first, *again), "'" + value + "' and its written form '" + back + "' differ");
}

}  // namespace dusk::fuzz
