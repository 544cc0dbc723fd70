#pragma once
// A UI object's rectangle, placed inside its parent's rectangle: anchors (fractions of the
// parent) that the rectangle's corners follow, a pivot (fraction of the rectangle itself),
// the pivot's offset from the anchor point and the size beyond the anchors' span. An object
// with a Canvas fills the screen; one without a RectTransform ancestor lives in the screen.
#include "engine/core/reflect.h"
#include "engine/render/rect.h"

#include <glm/glm.hpp>

namespace dusk {

class RectTransform : public Component {
    DUSK_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // In layout pixels: under a canvas that scales with the screen both shrink on a screen
    // smaller than the layout (uiScaleOf).
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // Placed in the part of the parent that lies in the screen's safe area, so a HUD read-out
    // at an edge keeps clear of notches and of the touch controls; one that fits across the
    // gap between the controls at the bottom corners may sit in that gap.
    bool fitSafeArea = false;

    // In screen pixels (bottom-left origin).
    Rect screenRect() const;
    // The parent's rectangle this one is placed in (its safe part with fitSafeArea).
    Rect parentRect() const;
    glm::vec2 size() const { return screenRect().size(); }
    // The pivot's screen position; setting it moves the rectangle.
    glm::vec2 position() const;
    void setPosition(glm::vec2 screen);
    void setSize(glm::vec2 size);

private:
    // This rectangle as it would lie in a parent rectangle `p`.
    Rect placedIn(const Rect& p) const;
};

// The screen rectangle of any UI object: its RectTransform's, or its parent's.
Rect screenRectOf(const GameObject& o);
// Screen pixels per layout pixel for a UI object: the screen's uiScale under a root canvas
// that scales with the screen, else 1.
float uiScaleOf(const GameObject& o);

}  // namespace dusk
