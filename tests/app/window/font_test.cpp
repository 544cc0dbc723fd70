/*
 * Checks how a string becomes placed lines of text: UTF-8 bytes are decoded to characters,
 * FontAtlas rasterizes and measures each one, and layoutText breaks and places lines by those
 * measurements. The atlas and layout tests share a fixture that loads whatever suitable font the
 * machine has, and they skip without one. Since the font varies, expectations are worked out from
 * measured widths and line steps instead of fixed pixel counts.
 */
#include "app/window/font_atlas.h"
#include "app/window/ui_frame.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace dusk::gfx;

namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Bad input costs one U+FFFD per byte, not one per broken sequence: E6 opens a three-byte
    // character, so E6 8D without its third byte gives two. After a bad byte decoding goes on at
    // the next one, which is why the z after FF survives.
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
    // Taken before any glyph is asked for, so the first ones must change the version; that is how
    // a user of the atlas can tell that its pixels are new.
    auto v0 = font->version();
    for (char32_t c : {U'捡', U'起', U'E'}) {
        const auto& g = font->glyph(c, 32);
        EXPECT_GT(g.size.x, 4) << static_cast<int>(c);
        EXPECT_GT(g.advance, 8) << static_cast<int>(c);
    }
    EXPECT_NE(font->version(), v0);
    const auto& px = font->pixels();
    // Sizes and advances alone would pass with a blank atlas, so this also asks for more than 100
    // pixels of strong coverage.
    EXPECT_GT(std::count_if(px.begin(), px.end(), [](auto v) { return v > 128; }), 100);
}

TEST_F(FontTest, ChineseTextIsWiderThanASpaceAndGlyphsAreCached) {
    float w = font->measure("捡起 ", 24);
    EXPECT_GT(w, font->measure(" ", 24) * 3);
    // The text has been measured once by now, so its glyphs are in the atlas; measuring it again
    // at the same size must not change the version.
    auto v = font->version();
    font->measure("捡起 ", 24);
    EXPECT_EQ(font->version(), v);
}

TEST_F(FontTest, AFullAtlasStartsOverInsteadOfFailing) {
    FontAtlas small(font->file(), 128);
    // 64 characters at size 40 go into an atlas of 128, where only about three fit side by side.
    // It must run full on the way, and a glyph asked for afterwards still has to come back with a
    // real size.
    for (char32_t c = 0x4E00; c < 0x4E40; ++c) small.glyph(c, 40);
    EXPECT_GT(small.glyph(U'捡', 40).size.x, 4);
}

}  // namespace

// ---- Text layout in a rectangle

namespace {

using dusk::Rect;
using dusk::window::layoutText;
using dusk::window::TextLayout;
using dusk::window::TextStyle;

// Puts the laid-out lines together again to show that nothing was lost. English needs a space
// between lines, because the one at the break is dropped; Chinese has none to restore and passes
// an empty string.
std::string joined(const TextLayout& l, const char* between) {
    std::string out;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (i) out += between;
        for (auto& r : l.lines[i].runs) out += r.text;
    }
    return out;
}

TEST_F(FontTest, LongTextWrapsAtWordsIntoTheMeasuredNumberOfLines) {
    const std::string note = "The key to the cellar is under the third stair from the bottom, wrapped in an old cloth. Do not "
                             "go down there after dark.";
    TextStyle style;
    style.text = note;
    style.fontSize = 20;
    const Rect rect{100, 100, 220, 400};
    TextLayout l = layoutText(style, rect, *font);
    // The same greedy filling done by hand with whole measured words.
    const int px = FontAtlas::bucket(20);
    std::vector<std::string> words;
    // Splits at single spaces. The last word sets end to the text's length, so at steps past it
    // and the loop stops.
    for (size_t at = 0; at < note.size();) {
        size_t end = note.find(' ', at);
        if (end == std::string::npos) end = note.size();
        words.push_back(note.substr(at, end - at));
        at = end + 1;
    }
    size_t expected = 1;
    std::string line = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
        // A word joins the line if the whole line, space included, still measures within the 220
        // wide rectangle; otherwise it opens the next one.
        if (font->measure(line + " " + words[i], px) <= rect.width) line += " " + words[i];
        else {
            ++expected;
            line = words[i];
        }
    }
    EXPECT_GT(expected, 3u);
    EXPECT_EQ(l.lines.size(), expected);
    EXPECT_EQ(joined(l, " "), note) << "no word lost or cut";
    for (auto& ln : l.lines) {
        EXPECT_LE(ln.width, rect.width + 0.01f);
        EXPECT_FLOAT_EQ(ln.pen.x, rect.x);
    }
    // y points up and the pen sits on the baseline, so the first line lies one ascent below the
    // rectangle's top and later lines have smaller y.
    EXPECT_NEAR(l.lines[0].pen.y, rect.yMax() - l.ascent, 1e-3f);
    EXPECT_NEAR(l.lines[0].pen.y - l.lines[1].pen.y, l.lineStep, 1e-3f);

    // Without wrapping the note is one long line, as before.
    style.wrap = false;
    TextLayout one = layoutText(style, rect, *font);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lines[0].width, rect.width * 3);
    // Neither does a rectangle without width wrap.
    style.wrap = true;
    EXPECT_EQ(layoutText(style, Rect{10, 10, 0, 0}, *font).lines.size(), 1u);
}

TEST_F(FontTest, ChineseWrapsBetweenCharactersButNotBeforeClosingPunctuation) {
    TextStyle style;
    style.text = "地下室的钥匙在楼梯第三级下面，用旧布包着。天黑以后不要下去。";
    style.fontSize = 24;
    const float wide = font->measure("字", FontAtlas::bucket(24));
    // The text has 30 characters. At seven to a line a plain cut would end the second line after
    // the 14th and open the third with the comma, so the break has to move.
    for (float chars : {4.0f, 5.0f, 6.0f, 7.0f}) {
        TextLayout l = layoutText(style, Rect{0, 0, wide * chars + 1.0f, 600}, *font);
        EXPECT_GE(l.lines.size(), 4u) << chars;
        EXPECT_EQ(joined(l, ""), style.text) << chars;
        for (auto& ln : l.lines) {
            EXPECT_LE(ln.width, wide * chars + 1.01f) << chars;
            // Each of these punctuation marks takes three bytes in UTF-8, so three bytes are the
            // line's first character.
            std::string first = ln.runs.front().text.substr(0, 3);
            EXPECT_NE(first, "，") << chars;
            EXPECT_NE(first, "。") << chars;
        }
    }
}

TEST_F(FontTest, AlignmentLineSpacingTruncationAndBestFit) {
    TextStyle style;
    style.text = "one two three four five six seven eight nine ten eleven twelve";
    style.fontSize = 20;
    const Rect rect{50, 40, 160, 200};
    TextLayout upperLeft = layoutText(style, rect, *font);
    ASSERT_GE(upperLeft.lines.size(), 3u);

    // Alignments count row by row from the upper left: 0 is upper left, 4 the middle and 8 lower
    // right.
    style.alignment = 8;  // lower right
    TextLayout lowerRight = layoutText(style, rect, *font);
    for (auto& ln : lowerRight.lines) EXPECT_NEAR(ln.pen.x + ln.width, rect.xMax(), 1e-3f);
    const float block = lowerRight.lineStep * static_cast<float>(lowerRight.lines.size());
    EXPECT_NEAR(lowerRight.lines[0].pen.y, rect.y + block - lowerRight.ascent, 1e-3f);

    style.alignment = 4;  // middle centre
    TextLayout middle = layoutText(style, rect, *font);
    for (auto& ln : middle.lines) EXPECT_NEAR(ln.pen.x + ln.width / 2, rect.center().x, 1e-3f);
    EXPECT_NEAR(middle.lines[0].pen.y + middle.ascent - block / 2, rect.center().y, 1e-3f);

    style.alignment = 0;
    style.lineSpacing = 2.0f;
    TextLayout spaced = layoutText(style, rect, *font);
    EXPECT_NEAR(spaced.lineStep, upperLeft.lineStep * 2, 1e-3f);
    EXPECT_NEAR(spaced.lines[0].pen.y - spaced.lines[1].pen.y, upperLeft.lineStep * 2, 1e-3f);

    style.lineSpacing = 1.0f;
    style.truncate = true;
    // Room for two and a half lines: truncation keeps only the two that fit whole.
    const Rect twoLines{50, 40, 160, upperLeft.lineStep * 2.5f};
    EXPECT_EQ(layoutText(style, twoLines, *font).lines.size(), 2u);
    style.truncate = false;
    EXPECT_EQ(layoutText(style, twoLines, *font).lines.size(), upperLeft.lines.size()) << "overflow runs on";

    style.bestFit = true;
    style.minSize = 6;
    style.maxSize = 40;
    TextLayout fit = layoutText(style, twoLines, *font);
    // At size 20 the text needs at least three lines and the box holds two and a half, so the
    // fitted size must be smaller.
    EXPECT_LT(fit.size, 20.0f);
    EXPECT_GE(fit.size, 6.0f);
    EXPECT_LE(fit.lineStep * static_cast<float>(fit.lines.size()), twoLines.height + 0.01f);
    EXPECT_FLOAT_EQ(layoutText(style, Rect{0, 0, 2000, 400}, *font).size, 40.0f) << "room enough: the largest";
}

}  // namespace
