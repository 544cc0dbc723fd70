/*
 * Converts text to typed values under strict rules. ChangeType picks a helper by target type; the
 * number and bool helpers trim the text first, while characters, key names and colours are passed
 * on as they stand. Bad text ends in reject, which throws, so a helper that returns has converted
 * the whole text. Colours are the exception and report failure as none. The vector and quaternion
 * methods go straight to parseFloat, without ChangeType's boxing. Nothing is remembered between
 * calls.
 */
#include "src/config/parse_primitives.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace Kelvane::Parser {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Zero bytes at either end go too, not just white space. The result is a view into the caller's
// text and lives only as long as that text does.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (isSpace(s.front()) || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (isSpace(s.back()) || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// Being noreturn, this can end a helper that must return a value. Callers pass the untrimmed text,
// so the message quotes exactly what they were given.
[[noreturn]] void reject(std::string_view value, const char* what) {
    throw FormatError("\"" + std::string(value) + "\" is not " + what);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast to unsigned char matters: tolower is undefined for negative char values, which
    // bytes above 127 can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Surrounding white space and one leading sign, then decimal digits only; the result must
// fit the target.
template <class T>
T parseInteger(std::string_view value, const char* what) {
    std::string_view s = trim(value);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) reject(value, what);
    // Catches a second sign, as in "+-5", and inner spaces, as in "1 000".
    for (char c : s)
        if (c < '0' || c > '9') reject(value, what);
    std::uint64_t magnitude = 0;
    // Digits are read into 64 bits whatever the target is, so a number too long even for that
    // fails here, and the narrower limits are tested below.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) reject(value, what);
    if constexpr (std::is_signed_v<T>) {
        // The negative side reaches one further: for int16_t the limit is 32767 for "32767" and
        // 32768 for "-32768".
        std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1
                                       : static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (magnitude > limit) reject(value, what);
        // Negating the magnitude itself would overflow for the lowest 64-bit value, so one is
        // taken off before and after: 32768 becomes 32767, then -32767, then -32768. For "-0" the
        // unsigned subtraction wraps, the cast gives -1, and the result is 0.
        if (negative) return static_cast<T>(-static_cast<std::int64_t>(magnitude - 1) - 1);
        return static_cast<T>(magnitude);
    } else {
        // "-0" is accepted for unsigned targets; other negative numbers are not.
        if (negative && magnitude != 0) reject(value, what);
        if (magnitude > std::numeric_limits<T>::max()) reject(value, what);
        return static_cast<T>(magnitude);
    }
}

template <class T>
T parseFloat(std::string_view value, const char* what) {
    std::string_view s = trim(value);
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Only the full words count, in any letter case and with an optional sign; the sign of NaN is
    // dropped.
    if (equalsIgnoreCase(body, "Infinity")) return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    if (equalsIgnoreCase(body, "NaN")) return std::numeric_limits<T>::quiet_NaN();
    // Keeps out what from_chars would otherwise take: the short form "inf" and a second minus
    // sign, as in "--5".
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        reject(value, what);
    T result{};
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), result, std::chars_format::general);
    // A number too large for the target fails as out of range, such as "1e39" for float, and so
    // does trailing text, as in "1.5x".
    if (ec != std::errc() || end != body.data() + body.size()) reject(value, what);
    return negative ? -result : result;
}

bool parseBool(std::string_view value) {
    std::string_view s = trim(value);
    if (equalsIgnoreCase(s, "True")) return true;
    if (equalsIgnoreCase(s, "False")) return false;
    reject(value, "True or False");
}

// Exactly one UTF-16 code unit: one UTF-8 encoded character of the basic plane.
char16_t parseChar(std::string_view value) {
    auto bytes = reinterpret_cast<const unsigned char*>(value.data());
    size_t n = value.size();
    // No trimming here: a single space is a valid character.
    if (n == 1 && bytes[0] < 0x80) return bytes[0];
    if (n == 2 && (bytes[0] & 0xE0) == 0xC0 && (bytes[1] & 0xC0) == 0x80) {
        // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9. A result below 0x80 is an overlong form of
        // a one-byte character and falls through to reject.
        char16_t c = static_cast<char16_t>(((bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F));
        if (c >= 0x80) return c;
    }
    if (n == 3 && (bytes[0] & 0xF0) == 0xE0 && (bytes[1] & 0xC0) == 0x80 && (bytes[2] & 0xC0) == 0x80) {
        char16_t c = static_cast<char16_t>(((bytes[0] & 0x0F) << 12) | ((bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F));
        // Below 0x800 is overlong again, and D800 to DFFF are surrogate halves, not characters.
        // Four-byte characters need two UTF-16 units, so no branch takes them.
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) return c;
    }
    reject(value, "exactly one character");
}

dusk::KeyCode parseKeyCode(std::string_view value) {
    if (auto k = dusk::keyCodeFromMemberName(value)) return *k;
    reject(value, "a key code name");
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ParsePrimitives::TryParseHtmlColor(std::string_view text) {
    static const std::array<std::pair<const char*, Color>, 22> names{{
        {"red", {1, 0, 0, 1}},          {"cyan", {0, 1, 1, 1}},       {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 160 / 255.0f, 1}}, {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
        {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},      {"white", {1, 1, 1, 1}},      {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
        {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}}, {"black", {0, 0, 0, 1}},
        {"orange", {1, 165 / 255.0f, 0, 1}}, {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
        {"maroon", {128 / 255.0f, 0, 0, 1}}, {"green", {0, 128 / 255.0f, 0, 1}}, {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
        {"navy", {0, 0, 128 / 255.0f, 1}}, {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}}, {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
    }};
    if (text.empty()) return std::nullopt;
    // A name must match in full, in any letter case; surrounding spaces are not removed.
    if (text.front() != '#') {
        for (auto& [name, colour] : names)
            if (equalsIgnoreCase(text, name)) return colour;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    for (char c : hex)
        if (hexDigit(c) < 0) return std::nullopt;
    // Alpha starts at 1, so the forms without an alpha part come out opaque.
    Color out{0, 0, 0, 1};
    if (hex.size() == 3 || hex.size() == 4) {
        // Times 17 doubles the digit: f gives 15 * 17 = 255, and 8 gives 136, the same as 88 in
        // the long form.
        for (size_t i = 0; i < hex.size(); ++i) out[static_cast<int>(i)] = static_cast<float>(hexDigit(hex[i]) * 17) / 255.0f;
        return out;
    }
    if (hex.size() == 6 || hex.size() == 8) {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            out[static_cast<int>(i)] = static_cast<float>(hexDigit(hex[2 * i]) * 16 + hexDigit(hex[2 * i + 1])) / 255.0f;
        return out;
    }
    return std::nullopt;
}

std::optional<Boxed> ParsePrimitives::ChangeType(std::type_index type, std::string_view value) const {
    if (type == typeid(std::int32_t)) return parseInteger<std::int32_t>(value, "a 32-bit integer");
    if (type == typeid(std::uint32_t)) return parseInteger<std::uint32_t>(value, "an unsigned 32-bit integer");
    if (type == typeid(std::int64_t)) return parseInteger<std::int64_t>(value, "a 64-bit integer");
    if (type == typeid(std::uint64_t)) return parseInteger<std::uint64_t>(value, "an unsigned 64-bit integer");
    if (type == typeid(float)) return parseFloat<float>(value, "a number");
    if (type == typeid(double)) return parseFloat<double>(value, "a number");
    if (type == typeid(bool)) return parseBool(value);
    if (type == typeid(char16_t)) return parseChar(value);
    if (type == typeid(std::int16_t)) return parseInteger<std::int16_t>(value, "a 16-bit integer");
    if (type == typeid(std::uint8_t)) return parseInteger<std::uint8_t>(value, "a byte");
    // The one conversion that never fails: unreadable colour text is all zeros.
    if (type == typeid(Color)) return TryParseHtmlColor(value).value_or(Color{0, 0, 0, 0});
    if (type == typeid(dusk::KeyCode)) return parseKeyCode(value);
    return std::nullopt;
}

std::optional<Boxed> ParsePrimitives::ChangeType(std::type_index type, const std::optional<std::string>& value) const {
    if (value) return ChangeType(type, std::string_view(*value));
    // No text at all: the colour conversion makes all zeros of it, every other supported
    // target rejects it, and an unsupported target still gives no value.
    static const std::type_index supported[] = {typeid(std::int32_t), typeid(std::uint32_t), typeid(std::int64_t),
                                                typeid(std::uint64_t), typeid(float),        typeid(double),
                                                typeid(bool),          typeid(char16_t),     typeid(std::int16_t),
                                                typeid(std::uint8_t),  typeid(dusk::KeyCode)};
    if (type == typeid(Color)) return Color{0, 0, 0, 0};
    for (const auto& t : supported)
        if (t == type) throw FormatError("No text to convert (the value is missing)");
    return std::nullopt;
}

glm::vec2 ParsePrimitives::ParseVector2(std::string_view x, std::string_view y) const {
    // Braced lists are evaluated left to right, so with several bad components the error names the
    // first.
    return {parseFloat<float>(x, "a number"), parseFloat<float>(y, "a number")};
}

glm::vec3 ParsePrimitives::ParseVector3(std::string_view x, std::string_view y, std::string_view z) const {
    return {parseFloat<float>(x, "a number"), parseFloat<float>(y, "a number"), parseFloat<float>(z, "a number")};
}

glm::vec4 ParsePrimitives::ParseVector4(std::string_view x, std::string_view y, std::string_view z,
                                        std::string_view w) const {
    return {parseFloat<float>(x, "a number"), parseFloat<float>(y, "a number"), parseFloat<float>(z, "a number"),
            parseFloat<float>(w, "a number")};
}

glm::quat ParsePrimitives::ParseQuaternion(std::string_view x, std::string_view y, std::string_view z,
                                           std::string_view w) const {
    // Set by member name because glm's constructor takes w first by default.
    glm::quat q;
    q.x = parseFloat<float>(x, "a number");
    q.y = parseFloat<float>(y, "a number");
    q.z = parseFloat<float>(z, "a number");
    q.w = parseFloat<float>(w, "a number");
    return q;
}

}  // namespace Kelvane::Parser
