#pragma once
// The root of a UI tree drawn over the screen. UI rectangles are in screen pixels, origin at
// the bottom-left corner, y up (the same space as the pointer position and
// Camera::worldToScreenPoint). Canvases with a higher sortingOrder are on top.
#include "engine/core/reflect.h"
#include "engine/render/rect.h"

#include <vector>

namespace dusk {

class Canvas : public Component {
    DUSK_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    // Its tree is laid out for the screen's layout size and drawn smaller on a smaller
    // screen (Screen::uiScale), so a HUD or a menu is never cut off; off, it is drawn in
    // plain pixels.
    bool scaleWithScreen = false;
    void awake() override;
    // The whole screen.
    Rect pixelRect() const;
};

class Graphic;
// Every enabled graphic on an active, enabled canvas, in the order they are drawn (lower
// canvas sortingOrder first, then hierarchy order): what the window draws and what the
// pointer hits last-first.
std::vector<Graphic*> graphicsInDrawOrder(const Engine& engine);

}  // namespace dusk
