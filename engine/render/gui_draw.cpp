/*
 * Appends textured rectangles to a list in call order; the free function forwards to the current
 * engine's list and does nothing when there is none.
 */
#include "engine/render/gui_draw.h"

namespace dusk {

void GuiDrawList::drawTexture(const Rect& rect, std::shared_ptr<Texture> texture, const Color& tint) {
    if (!texture) return;
    commands_.push_back({rect, std::move(texture), tint});
}

namespace gui {
void drawTexture(const Rect& rect, std::shared_ptr<Texture> texture, const Color& tint) {
    if (Engine* e = Engine::current()) e->system<GuiDrawList>().drawTexture(rect, std::move(texture), tint);
}
}  // namespace gui

}  // namespace dusk
