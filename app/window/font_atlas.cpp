/*
 * Turns text into glyph pictures packed in one square 8-bit atlas. Callers round a text size with
 * bucket(), then ask for glyphs by code point and size; a glyph not met before is rendered by
 * FreeType, given a place on a shelf and copied into the pixels, and version() moves so that the
 * texture is uploaded again. When no place is left the whole atlas is emptied and filled afresh,
 * which ends the life of every Glyph reference handed out before.
 */
#include "app/window/font_atlas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace dusk::gfx {

std::filesystem::path findHudFont() {
    if (!FcInit()) return {};
    std::filesystem::path found;
    // Ask by family first; fontconfig always answers something, so check the answer
    // actually covers Chinese before taking it.
    for (const char* query : {"WenQuanYi Micro Hei", ":lang=zh-cn"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
        if (!pattern) continue;
        // Both substitutions must run before FcFontMatch, which expects a pattern completed by the
        // configuration and the defaults.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            FcCharSet* chars = nullptr;
            // One Chinese character and one Latin letter stand for their scripts; a match lacking
            // either is passed over.
            bool chinese = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
                           FcCharSetHasChar(chars, 0x6361) && FcCharSetHasChar(chars, 'A');
            // The string belongs to the match, so it is copied into the path before the match is
            // destroyed.
            if (chinese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        if (!found.empty()) break;
    }
    return found;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload. For C3 A9, extra is 1, C3 & 1F is 3, and (3 <<
        // 6) | 29 gives E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so decoding picks up at the very next byte: E4 41 42
            // yields U+FFFD, 'A', 'B'.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

struct FontAtlas::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes before the library it was opened from. A constructor that throws still gets
    // here, because face_ is already a complete member by then.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontAtlas::FontAtlas(const std::filesystem::path& file, int atlasSize)
    : face_(std::make_unique<Face>()), file_(file), size_(atlasSize), pixels_(static_cast<size_t>(atlasSize * atlasSize), 0) {
    if (FT_Init_FreeType(&face_->library)) throw FontError("FreeType could not start");
    if (file.empty() || FT_New_Face(face_->library, file.c_str(), 0, &face_->face))
        throw FontError("cannot open font '" + file.string() + "'");
}

FontAtlas::~FontAtlas() = default;

int FontAtlas::bucket(float px) {
    int p = static_cast<int>(std::lround(std::clamp(px, 6.0f, 160.0f)));
    // Above 32 the sizes go in steps of four: 33 becomes 32, 34 becomes 36 and 50 becomes 52.
    if (p > 32) p = (p + 2) / 4 * 4;
    return p;
}

void FontAtlas::selectSize(int px) {
    if (currentSize_ == px) return;
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(px));
    currentSize_ = px;
}

float FontAtlas::ascender(int px) {
    selectSize(px);
    // FreeType gives metrics in 64ths of a pixel.
    return static_cast<float>(face_->face->size->metrics.ascender) / 64.0f;
}

float FontAtlas::lineHeight(int px) {
    selectSize(px);
    return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

void FontAtlas::reset() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    ++version_;
}

bool FontAtlas::place(int w, int h, int& x, int& y) {
    // A glyph that would not fit even an empty atlas is refused before the shelf state changes.
    if (w + 2 > size_ || h + 2 > size_) return false;
    // Glyphs fill a shelf from left to right, and a new shelf starts below the tallest glyph of
    // the last. At 1024 pixels, with shelfX_ at 1000, a glyph 30 wide opens a new shelf. The
    // one-pixel gaps keep linear filtering from reading a neighbour.
    if (shelfX_ + w + 1 > size_) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t cp, int px) {
    auto key = std::make_pair(px, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    selectSize(px);
    Glyph g;
    if (FT_Load_Char(face_->face, cp, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face_->face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        int x = 0, y = 0;
        if (w > 0 && h > 0 && !place(w, h, x, y)) {
            // The atlas is full: start over. Text laid out earlier in this frame may show
            // wrong glyphs for this one frame; a fixed-size atlas keeps memory bounded.
            reset();
            selectSize(px);
            FT_Load_Char(face_->face, cp, FT_LOAD_RENDER);
            place(w, h, x, y);
        }
        for (int r = 0; r < h; ++r)
            std::copy_n(bm.buffer + r * bm.pitch, w, pixels_.begin() + (y + r) * size_ + x);
        const float s = static_cast<float>(size_);
        g.uv = {x / s, y / s, (x + w) / s, (y + h) / s};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        if (w > 0) ++version_;
    }
    // A glyph FreeType could not load is stored too, empty and with no advance, so it is not tried
    // again on each use. The map keeps references stable until reset().
    return glyphs_.emplace(key, g).first->second;
}

float FontAtlas::measure(std::string_view utf8, int px) {
    float w = 0.0f;
    // Measuring rasterises the glyphs it meets, so they are in the atlas before the caller fetches
    // its texture.
    for (char32_t c : decodeUtf8(utf8)) w += glyph(c, px).advance;
    return w;
}

}  // namespace dusk::gfx
