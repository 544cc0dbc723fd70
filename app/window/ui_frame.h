#pragma once
// The UI widgets of the canvases as overlay items: images (simple, sliced, filled) and texts
// (aligned in their rectangles, line by line, with rich-text colour tags), in draw order.
#include "app/window/font_atlas.h"
#include "app/window/render_frame.h"
#include "engine/core/engine.h"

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

}  // namespace dusk::window
