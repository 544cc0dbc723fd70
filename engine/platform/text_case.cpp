/*
 * Upper-cases UTF-8 text one character at a time: decode reads a character, upper maps it by code
 * point and encode writes it back. Bytes that decode turns down are copied singly, so the loop
 * moves on by at least one byte each pass and broken input survives unchanged. Four-byte
 * characters take that same path.
 */
#include "engine/platform/text_case.h"

namespace dusk {
namespace {

char32_t upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, which sits among the lower-case letters but has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    // Latin Extended-A pairs: even code upper, odd lower (with the block's two shifts).
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c - 1 : c;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
    if (c == 0x17A || c == 0x17C || c == 0x17E) return c - 1;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    // Final sigma shares its capital with the ordinary one; subtracting 0x20 would land on 0x3A2,
    // which is no letter.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// Length of the UTF-8 sequence at `s`, 0 when it is not a well-formed one.
size_t decode(std::string_view s, char32_t& out) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c < 0x80) {
        out = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0 && cont(1)) {
        out = (char32_t(c & 0x1F) << 6) | (b(1) & 0x3F);
        // A value that would fit in one byte is an overlong form; accepting it would rewrite the
        // bytes on output, as C1 81 to a plain A.
        return out >= 0x80 ? 2 : 0;
    }
    if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        out = (char32_t(c & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        return out >= 0x800 ? 3 : 0;
    }
    return 0;  // four-byte characters have no case here; copied as they are
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string upperCaseText(std::string_view text) {
    std::string out;
    // Each mapping keeps the encoded length, so this one allocation is enough.
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        size_t n = decode(text, c);
        if (n == 0) {
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        encode(upper(c), out);
        text.remove_prefix(n);
    }
    return out;
}

}  // namespace dusk
