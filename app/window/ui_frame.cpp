#include "app/window/ui_frame.h"

#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <sstream>

namespace dusk::window {
namespace {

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
    auto tex = s ? imageOf(s->texture) : nullptr;
    if (!tex) {
        frame.addQuad({{r.x, r.y, r.width, r.height}, {0, 0, 1, 1}, tint, nullptr});
        return;
    }
    const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    Rect sr = s->rect.width > 0 ? s->rect : Rect(0, 0, tw, th);
    // Sprite rectangles count rows from the bottom; the overlay's v from the top.
    auto uvOf = [&](float x0, float y0, float x1, float y1) {
        return glm::vec4(x0 / tw, 1.0f - y1 / th, x1 / tw, 1.0f - y0 / th);
    };
    if (img.type == ImageType::Sliced && s->border != glm::vec4(0.0f)) {
        // Nine patches: the borders keep their pixel size, the middle stretches.
        const float L = s->border.x, B = s->border.y, R = s->border.z, T = s->border.w;
        const float xs[4] = {r.x, r.x + L, r.x + r.width - R, r.x + r.width};
        const float ys[4] = {r.y, r.y + B, r.y + r.height - T, r.y + r.height};
        const float us[4] = {sr.x, sr.x + L, sr.x + sr.width - R, sr.x + sr.width};
        const float vs[4] = {sr.y, sr.y + B, sr.y + sr.height - T, sr.y + sr.height};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    frame.addQuad({{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                                   uvOf(us[i], vs[j], us[i + 1], vs[j + 1]), tint, tex});
        return;
    }
    float w = r.width, u1 = sr.x + sr.width;
    if (img.type == ImageType::Filled) {
        const float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
        w *= f;
        u1 = sr.x + sr.width * f;
    }
    if (w > 0) frame.addQuad({{r.x, r.y, w, r.height}, uvOf(sr.x, sr.y, u1, sr.y + sr.height), tint, tex});
}

void addText(const Text& t, gfx::FontAtlas& font, gfx::Frame& frame) {
    glm::vec4 base = t.renderedColor().toVec4();
    if (t.text.empty() || base.a <= 0.0f) return;
    Rect r = t.screenRect();
    const float size = static_cast<float>(std::max(t.fontSize, 1));
    const int px = gfx::FontAtlas::bucket(size);
    const float scale = size / static_cast<float>(px);
    const float ascent = font.ascender(px) * scale;
    const float lineStep = font.lineHeight(px) * scale * t.lineSpacing;
    std::vector<std::string> lines;
    std::stringstream ss(t.text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    const int a = static_cast<int>(t.alignment);
    const int column = a % 3, row = a / 3;  // 0 upper / left, 1 middle / centre, 2 lower / right
    const float block = lineStep * static_cast<float>(lines.size());
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block / 2 : r.y + block;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto runs = t.supportRichText ? richTextRuns(lines[i], base) : std::vector<TextRun>{{lines[i], base}};
        float width = 0;
        for (auto& run : runs) width += font.measure(run.text, px) * scale;
        float x = column == 0 ? r.x : column == 1 ? r.center().x - width / 2 : r.xMax() - width;
        float baseline = top - ascent - lineStep * static_cast<float>(i);
        for (auto& run : runs) {
            frame.addText({run.text, {x, baseline}, size, run.color, gfx::TextAlign::Left});
            x += font.measure(run.text, px) * scale;
        }
    }
}

}  // namespace

std::vector<TextRun> richTextRuns(const std::string& line, glm::vec4 base) {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> colours{base};
    std::string current;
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

void addUiWidgets(Engine& engine, gfx::FontAtlas* font, const ImageOf& imageOf, gfx::Frame& frame) {
    for (Graphic* g : graphicsInDrawOrder(engine)) {
        if (auto* img = dynamic_cast<Image*>(g)) addImage(*img, imageOf, frame);
        else if (auto* text = dynamic_cast<Text*>(g); text && font) addText(*text, *font, frame);
    }
}

}  // namespace dusk::window
