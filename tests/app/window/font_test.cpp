#include "app/window/font_atlas.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace dusk::gfx;

namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"E", U"E"},
        {"捡起 ", U"捡起 "},
        {"\xE6\x8D", U"\uFFFD\uFFFD"},      // cut short
        {"a\xFFz", U"a\uFFFDz"},            // never a lead byte
        {"\xF0\x9F\x94\xA6", U"\U0001F526"},  // four bytes
    };
    for (auto& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto file = findHudFont();
        if (file.empty()) GTEST_SKIP() << "no font with Chinese glyphs installed";
        font = std::make_unique<FontAtlas>(file, 512);
    }
    std::unique_ptr<FontAtlas> font;
};

TEST_F(FontTest, FindsAFontWithChineseAndLatin) {
    auto v0 = font->version();
    for (char32_t c : {U'捡', U'起', U'E'}) {
        const auto& g = font->glyph(c, 32);
        EXPECT_GT(g.size.x, 4) << static_cast<int>(c);
        EXPECT_GT(g.advance, 8) << static_cast<int>(c);
    }
    EXPECT_NE(font->version(), v0);
    const auto& px = font->pixels();
    EXPECT_GT(std::count_if(px.begin(), px.end(), [](auto v) { return v > 128; }), 100);
}

TEST_F(FontTest, ChineseTextIsWiderThanASpaceAndGlyphsAreCached) {
    float w = font->measure("捡起 ", 24);
    EXPECT_GT(w, font->measure(" ", 24) * 3);
    auto v = font->version();
    font->measure("捡起 ", 24);
    EXPECT_EQ(font->version(), v);
}

TEST_F(FontTest, AFullAtlasStartsOverInsteadOfFailing) {
    FontAtlas small(font->file(), 128);
    for (char32_t c = 0x4E00; c < 0x4E40; ++c) small.glyph(c, 40);
    EXPECT_GT(small.glyph(U'捡', 40).size.x, 4);
}

}  // namespace
