/*
 * Turns the engine's UI graphics into the quads and text pieces of a frame, in draw order. Images
 * become one quad, or up to nine when sliced. Text is translated, split into coloured runs,
 * measured as cells, wrapped into lines and given pen positions by layoutText(), then added run by
 * run. Screen positions have y growing upwards, while texture v grows downwards, so picture
 * coordinates are flipped on the way.
 */
#include "app/window/ui_frame.h"

#include "engine/platform/language.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

namespace dusk::window {
namespace {

// Tries a colour name first, then #RRGGBB or #RRGGBBAA: #FF8000 gives 1, 0.5, 0 and full alpha.
// std::stoi throws on a pair that doesn't start as a number, and the fallback is returned.
glm::vec4 colorFromTag(const std::string& value, glm::vec4 fallback) {
    Color c;
    if (colorByName(value, c)) return c.toVec4();
    if (value.size() >= 7 && value[0] == '#') {
        try {
            auto hex = [&](size_t at) { return static_cast<float>(std::stoi(value.substr(at, 2), nullptr, 16)) / 255.0f; };
            return {hex(1), hex(3), hex(5), value.size() >= 9 ? hex(7) : 1.0f};
        } catch (const std::exception&) {
        }
    }
    return fallback;
}

void addImage(const Image& img, const ImageOf& imageOf, gfx::Frame& frame) {
    Rect r = img.screenRect();
    glm::vec4 tint = img.renderedColor().toVec4();
    if (tint.a <= 0.0f || r.width <= 0 || r.height <= 0) return;
    const Sprite* s = img.sprite.get();
    // Null when there is no sprite or imageOf finds no picture; the image is then drawn as a plain
    // coloured rectangle.
    auto tex = s ? imageOf(s->texture) : nullptr;
    // A filled image shows the left part of itself, whether or not it has a picture: the
    // loading bars and the valve slider are plain coloured bars.
    const float fill = img.type == ImageType::Filled ? std::clamp(img.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (!tex) {
        if (fill > 0) frame.addQuad({{r.x, r.y, r.width * fill, r.height}, {0, 0, fill, 1}, tint, nullptr});
        return;
    }
    const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    // A sprite rectangle without width stands for the whole picture.
    Rect sr = s->rect.width > 0 ? s->rect : Rect(0, 0, tw, th);
    // Sprite rectangles count rows from the bottom; the overlay's v from the top.
    auto uvOf = [&](float x0, float y0, float x1, float y1) {
        // Gives left, top, right, bottom. In a picture 128 high, rows 32 to 64 from the bottom
        // become v 0.5 (top) to 0.75 (bottom).
        return glm::vec4(x0 / tw, 1.0f - y1 / th, x1 / tw, 1.0f - y0 / th);
    };
    if (img.type == ImageType::Sliced && s->border != glm::vec4(0.0f)) {
        // Nine patches: the borders keep their layout size (so they shrink with the canvas on
        // a small window, as the rectangle does), the middle stretches. A rectangle smaller
        // than its two borders shares it between them rather than drawing them crossed.
        glm::vec4 border = s->border * uiScaleOf(img.gameObject());
        // Border components are x left, y bottom, z right, w top. Two borders of 20 in a rectangle
        // 30 wide are scaled by 0.75 to 15 each, leaving no middle column.
        const float across = border.x + border.z, down = border.y + border.w;
        if (across > r.width) border *= glm::vec4(r.width / across, 1, r.width / across, 1);
        if (down > r.height) border *= glm::vec4(1, r.height / down, 1, r.height / down);
        const glm::vec4 b = s->border;  // in the picture's own pixels
        const float xs[4] = {r.x, r.x + border.x, r.x + r.width - border.z, r.x + r.width};
        const float ys[4] = {r.y, r.y + border.y, r.y + r.height - border.w, r.y + r.height};
        // The source cuts use the unscaled border, as the texture doesn't shrink with the canvas;
        // only the screen cuts xs and ys do.
        const float us[4] = {sr.x, sr.x + b.x, sr.x + sr.width - b.z, sr.x + sr.width};
        const float vs[4] = {sr.y, sr.y + b.y, sr.y + sr.height - b.w, sr.y + sr.height};
        // Patches with no width or height are skipped, such as the middle of a rectangle its
        // borders fill.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    frame.addQuad({{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                                   uvOf(us[i], vs[j], us[i + 1], vs[j + 1]), tint, tex});
        return;
    }
    // Width and right-hand u are cut by the same share, so a partly filled picture is cropped, not
    // squeezed.
    const float w = r.width * fill, u1 = sr.x + sr.width * fill;
    if (w > 0) frame.addQuad({{r.x, r.y, w, r.height}, uvOf(sr.x, sr.y, u1, sr.y + sr.height), tint, tex});
}

// Where a line may break: after a space, and before or after a Chinese character, except
// before the punctuation that closes a phrase.
bool isCjk(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }
// Needed beside isCjk(), whose ranges also take in the full-width punctuation: without it a line
// could start with a closing mark.
bool closesPhrase(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。！？、；：）》」』】〕,.!?;:)";
    return kClosing.find(c) != std::u32string_view::npos;
}

// One character ready for wrapping; its advance is already scaled to the layout size, so line
// breaking needs no font.
struct Cell {
    char32_t code;
    glm::vec4 color;
    float advance;
};

// Packs a code point into one to four bytes, six bits in each byte after the first: U+8DF3 becomes
// E8 B7 B3.
std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Takes the cells from `from` up to but not including `to`. Neighbours of equal colour share a
// run, and trailing spaces count in neither text nor width, so centred and right-aligned lines sit
// by their visible part.
TextLine toLine(const std::vector<Cell>& cells, size_t from, size_t to) {
    while (to > from && cells[to - 1].code == U' ') --to;  // a line ends at its last word
    TextLine line;
    for (size_t i = from; i < to; ++i) {
        const Cell& c = cells[i];
        if (line.runs.empty() || line.runs.back().color != c.color) line.runs.push_back({"", c.color});
        line.runs.back().text += encodeUtf8(c.code);
        line.width += c.advance;
    }
    return line;
}

// Greedy filling: each line takes words while they fit; a word wider than the whole line
// is cut between characters.
void wrapParagraph(const std::vector<Cell>& cells, float maxWidth, bool wrap, std::vector<TextLine>& out) {
    size_t start = 0;
    while (true) {
        float width = 0.0f;
        // Zero can serve as the marker because a break is recorded only where i is past start.
        size_t breakAt = 0;  // 0: no place to break yet
        size_t i = start;
        for (; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            // Runs before the overflow test, so a line can also break right in front of the
            // character that doesn't fit.
            if (i > start && ((isCjk(c.code) && !closesPhrase(c.code)) || cells[i - 1].code == U' ' ||
                              (isCjk(cells[i - 1].code) && c.code != U' ' && !closesPhrase(c.code))))
                breakAt = i;
            // Spaces may hang over the edge, since toLine() drops them. Requiring i > start puts
            // at least one character on each line, so the loop moves on even if a glyph is wider
            // than the rectangle. With advances of 10 and a width of 50, "the cat" overflows at
            // the "a" and breaks before "cat".
            if (wrap && i > start && c.code != U' ' && width + c.advance > maxWidth + 0.01f) break;
            width += c.advance;
        }
        // An empty paragraph ends up here too and adds one empty line, which keeps blank lines in
        // the text.
        if (i >= cells.size()) {
            out.push_back(toLine(cells, start, cells.size()));
            return;
        }
        size_t end = breakAt > start ? breakAt : i;
        out.push_back(toLine(cells, start, end));
        start = end;
        while (start < cells.size() && cells[start].code == U' ') ++start;
        // Only spaces were left, so no extra blank line is added.
        if (start >= cells.size()) return;
    }
}

void addText(const Text& t, Language& language, gfx::FontAtlas& font, gfx::Frame& frame) {
    glm::vec4 base = t.renderedColor().toVec4();
    if (t.text.empty() || base.a <= 0.0f) return;
    TextStyle style;
    style.text = language.shown(t.text);
    // Text shrinks with its canvas's layout on a small screen.
    const float k = uiScaleOf(t.gameObject());
    style.fontSize = static_cast<float>(t.fontSize) * k;
    // layoutText() splits this number by 3 into row and column, so the enum has to run row by row
    // from upper left to lower right.
    style.alignment = static_cast<int>(t.alignment);
    style.lineSpacing = t.lineSpacing;
    style.richText = t.supportRichText;
    style.wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
    style.truncate = t.verticalOverflow == VerticalWrapMode::Truncate;
    style.bestFit = t.resizeTextForBestFit;
    // Best fit steps through whole sizes, so the scaled limits are rounded and kept at 1 or more.
    style.minSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.resizeTextMinSize) * k)));
    style.maxSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.resizeTextMaxSize) * k)));
    style.color = base;
    TextLayout layout = layoutText(style, t.screenRect(), font);
    // Widths are measured at the font's bucket size and scaled to the real one, as layoutText()
    // does; the two must agree or runs would drift apart.
    const int px = gfx::FontAtlas::bucket(layout.size);
    const float scale = layout.size / static_cast<float>(px);
    for (auto& line : layout.lines) {
        float x = line.pen.x;
        for (auto& run : line.runs) {
            frame.addText({run.text, {x, line.pen.y}, layout.size, run.color, gfx::TextAlign::Left});
            x += font.measure(run.text, px) * scale;
        }
    }
}

}  // namespace

// Keeps a stack of colours with the base at the bottom, which a stray closing tag can't pop. Bold,
// italic and size tags are removed without effect; an unknown tag stays as visible text. A colour
// left open ends with the string, and layoutText() passes one line at a time.
std::vector<TextRun> richTextRuns(const std::string& line, glm::vec4 base) {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> colours{base};
    std::string current;
    // Has to run before the stack changes, so the text gathered so far keeps the colour it was
    // written under.
    auto flush = [&] {
        if (!current.empty()) runs.push_back({current, colours.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '<') {
            size_t end = line.find('>', i);
            if (end != std::string::npos) {
                std::string tag = line.substr(i + 1, end - i - 1);
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    flush();
                    std::string v = tag.substr(6);
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                    // Multiplying by the base alpha lets coloured words fade with the rest. A
                    // colour that can't be read still pushes an entry, so its closing tag has one
                    // to pop.
                    colours.push_back(colorFromTag(v, colours.back()) * glm::vec4(1, 1, 1, base.a));
                } else if (tag == "/color") {
                    flush();
                    if (colours.size() > 1) colours.pop_back();
                } else if (!(tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag.rfind("size=", 0) == 0 ||
                             tag == "/size")) {
                    known = false;
                }
                if (known) {
                    i = end + 1;
                    continue;
                }
            }
        }
        current += line[i++];
    }
    flush();
    return runs;
}

// Splits the text into paragraphs once, then lays them out at one or more sizes. Lines are cut to
// the rectangle before pens are set, since the vertical position depends on how many remain.
TextLayout layoutText(const TextStyle& style, const Rect& rect, gfx::FontAtlas& font) {
    std::vector<std::vector<TextRun>> paragraphs;
    std::stringstream ss(style.text);
    // std::getline gives no further line after a final newline, and empty text gives no lines.
    for (std::string line; std::getline(ss, line);)
        paragraphs.push_back(style.richText ? richTextRuns(line, style.color) : std::vector<TextRun>{{line, style.color}});

    // Lays the whole text out at one size, without pens, so best fit can try several and keep one.
    auto at = [&](float size) {
        TextLayout l;
        l.size = size;
        const int px = gfx::FontAtlas::bucket(size);
        const float scale = size / static_cast<float>(px);
        l.ascent = font.ascender(px) * scale;
        l.lineStep = font.lineHeight(px) * scale * style.lineSpacing;
        for (auto& runs : paragraphs) {
            std::vector<Cell> cells;
            for (auto& run : runs)
                for (char32_t c : gfx::decodeUtf8(run.text)) cells.push_back({c, run.color, font.glyph(c, px).advance * scale});
            // A rectangle without width turns wrapping off instead of putting each character on
            // its own line.
            wrapParagraph(cells, rect.width, style.wrap && rect.width > 0.0f, l.lines);
        }
        return l;
    };
    auto height = [](const TextLayout& l) { return l.lineStep * static_cast<float>(l.lines.size()); };
    auto widest = [](const TextLayout& l) {
        float w = 0.0f;
        for (auto& line : l.lines) w = std::max(w, line.width);
        return w;
    };

    TextLayout layout;
    if (style.bestFit) {
        // The largest size from the maximum down whose block fits the rectangle.
        int hi = std::max(style.maxSize, 1), lo = std::clamp(style.minSize, 1, hi);
        // If no size fits, the layout from the last try, at the smallest size, stays in use.
        for (int s = hi; s >= lo; --s) {
            layout = at(static_cast<float>(s));
            // With wrapping on only the height is tested, as the lines were already broken to the
            // width.
            if (height(layout) <= rect.height + 0.01f && (style.wrap || widest(layout) <= rect.width + 0.01f)) break;
        }
    } else {
        layout = at(std::max(style.fontSize, 1.0f));
    }
    if (style.truncate && layout.lineStep > 0.0f) {
        // Only whole lines show: those that would reach below the rectangle are left out.
        auto fit = static_cast<size_t>(std::max(0.0f, std::floor((rect.height + 0.01f) / layout.lineStep)));
        if (layout.lines.size() > fit) layout.lines.resize(fit);
    }

    const int column = style.alignment % 3, row = style.alignment / 3;  // 0 upper / left, 1 middle / centre, 2 lower / right
    const float block = height(layout);
    // The block's upper edge, y upwards. For a rectangle from 0 to 100 and two lines of 20, that
    // is 100, 70 or 40 for upper, middle and lower.
    const float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + block / 2 : rect.y + block;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        float x = column == 0 ? rect.x : column == 1 ? rect.center().x - line.width / 2 : rect.xMax() - line.width;
        // The pen is on the baseline, one ascent below the line's upper edge.
        line.pen = {x, top - layout.ascent - layout.lineStep * static_cast<float>(i)};
    }
    return layout;
}

// Without a font the images are still drawn and the texts skipped. Graphics that are neither Image
// nor Text add nothing.
void addUiWidgets(Engine& engine, gfx::FontAtlas* font, const ImageOf& imageOf, gfx::Frame& frame) {
    auto& language = engine.system<Language>();
    for (Graphic* g : graphicsInDrawOrder(engine)) {
        if (auto* img = dynamic_cast<Image*>(g)) addImage(*img, imageOf, frame);
        else if (auto* text = dynamic_cast<Text*>(g); text && font) addText(*text, language, *font, frame);
    }
}

}  // namespace dusk::window
