#pragma once
// The root of a UI tree drawn over the screen. UI rectangles are in screen pixels, origin at
// the bottom-left corner, y up (the same space as the pointer position and
// Camera::worldToScreenPoint). Canvases with a higher sortingOrder are on top.
#include "engine/core/reflect.h"
#include "engine/render/rect.h"

namespace dusk {

class Canvas : public Component {
    DUSK_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    void awake() override;
    // The whole screen.
    Rect pixelRect() const;
};

}  // namespace dusk
