#pragma once
// The immediate-mode GUI pass: components draw textures over the screen from onGUI. Each
// call is recorded in this frame's draw list, which the window draws over everything else.
// GUI rectangles are in pixels with the origin at the top-left corner, y down.
#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

#include <memory>
#include <vector>

namespace dusk {

struct GuiDrawCommand {
    Rect rect;
    std::shared_ptr<Texture> texture;
    Color tint = Color::white();  // alpha above 1 draws fully opaque
};

class GuiDrawList : public EngineSystem {
public:
    explicit GuiDrawList(Engine&) {}
    void beginFrame() override { commands_.clear(); }
    void drawTexture(const Rect& rect, std::shared_ptr<Texture> texture, const Color& tint = Color::white());
    const std::vector<GuiDrawCommand>& commands() const { return commands_; }

private:
    std::vector<GuiDrawCommand> commands_;
};

namespace gui {
// Records into the running engine's draw list; a null texture draws nothing.
void drawTexture(const Rect& rect, std::shared_ptr<Texture> texture, const Color& tint = Color::white());
}  // namespace gui

}  // namespace dusk
