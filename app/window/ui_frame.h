#pragma once
// The UI widgets of the canvases as overlay items: images (simple, sliced, filled) and texts
// (aligned in their rectangles, line by line, with rich-text colour tags), in draw order.
#include "app/window/font_atlas.h"
#include "app/window/render_frame.h"
#include "engine/core/engine.h"
#include "engine/render/rect.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dusk {
struct Texture;
}

namespace dusk::window {

using ImageOf = std::function<std::shared_ptr<const gfx::Image>(const std::shared_ptr<Texture>&)>;

// `font` may be null: texts are then left out.
void addUiWidgets(Engine& engine, gfx::FontAtlas* font, const ImageOf& imageOf, gfx::Frame& frame);

struct TextRun {
    std::string text;
    glm::vec4 color;
};
// One line of rich text into runs of one colour: "<color=red>", "<color=#ff0000>" and
// "</color>" change the colour; "<b>", "<i>", "<size=N>" and their ends are dropped.
std::vector<TextRun> richTextRuns(const std::string& line, glm::vec4 base);

// A text's settings, as its component holds them.
struct TextStyle {
    std::string text;
    float fontSize = 14.0f;
    int alignment = 0;  // TextAnchor: upper left, upper centre, ... lower right
    float lineSpacing = 1.0f;
    bool richText = true;
    bool wrap = true;
    bool truncate = false;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    glm::vec4 color{1.0f};
};
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0.0f;
    glm::vec2 pen{0.0f};  // where the line's baseline starts
};
struct TextLayout {
    float size = 0.0f;  // the font size used (best fit may pick another than fontSize)
    float ascent = 0.0f;
    float lineStep = 0.0f;
    std::vector<TextLine> lines;
};
// Breaks the text into lines that fit the rectangle's width (at spaces, and between Chinese
// characters), picks the best-fitting size, leaves out what falls below when truncating, and
// places each line by the alignment. A rectangle without width does not wrap.
TextLayout layoutText(const TextStyle& style, const Rect& rect, gfx::FontAtlas& font);

}  // namespace dusk::window
