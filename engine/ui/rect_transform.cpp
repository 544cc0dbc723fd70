/*
 * Resolves a rectangle on demand by climbing the parents: screenRect asks parentRect, which asks
 * screenRectOf about the parent, until a root canvas or the top of the tree gives the whole
 * screen. The results aren't stored, so a changed anchor shows in the next query. placedIn does
 * the arithmetic and the setters invert it.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"

#include <algorithm>

namespace dusk {

void RectTransform::reflect(Reflector<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin);
    r.field("anchorMax", &RectTransform::anchorMax);
    r.field("pivot", &RectTransform::pivot);
    r.field("anchoredPosition", &RectTransform::anchoredPosition);
    r.field("sizeDelta", &RectTransform::sizeDelta);
    r.field("fitSafeArea", &RectTransform::fitSafeArea);
}

namespace {
Rect screenOf(const GameObject& o) {
    const Screen& s = o.engine().system<Screen>();
    return {0.0f, 0.0f, static_cast<float>(s.width()), static_cast<float>(s.height())};
}
}  // namespace

float uiScaleOf(const GameObject& o) {
    const Canvas* root = nullptr;
    for (const GameObject* at = &o; at; at = at->parent())
        if (const auto* c = at->getComponent<Canvas>()) root = c;
    return root && root->scaleWithScreen ? o.engine().system<Screen>().uiScale() : 1.0f;
}

Rect screenRectOf(const GameObject& o) {
    // Such a canvas fills the screen whatever its own RectTransform says.
    // RectTransform::screenRect repeats this test, and the two must agree.
    if (o.getComponent<Canvas>() && !(o.parent() && o.parent()->getComponentInParent<RectTransform>())) return screenOf(o);
    if (auto* rt = o.getComponent<RectTransform>()) return rt->screenRect();
    return o.parent() ? screenRectOf(*o.parent()) : screenOf(o);
}

Rect RectTransform::parentRect() const {
    const GameObject* p = gameObject().parent();
    Rect r = p ? screenRectOf(*p) : screenOf(gameObject());
    if (!fitSafeArea) return r;
    const Screen& screen = gameObject().engine().system<Screen>();
    const glm::vec4 safe = screen.safeArea();
    const float x0 = std::max(r.x, safe.x), y0 = std::max(r.y, safe.y);
    const float x1 = std::min(r.xMax(), safe.x + safe.z);
    const float y1 = std::min(r.yMax(), safe.y + safe.w);
    // Insets that leave nothing keep the whole parent: better overlapped than gone.
    if (x1 <= x0 || y1 <= y0) return r;
    const Rect fitted{x0, y0, x1 - x0, y1 - y0};
    // A centred line that fits between the corner controls keeps low, under what it names,
    // rather than climbing over the middle of the view with the corners' band.
    const Screen::BottomGap gap = screen.bottomGap();
    if (gap.empty()) return fitted;
    const float low = std::max(r.y, gap.bottom);
    if (low >= fitted.y) return fitted;
    const Rect lowered{fitted.x, low, fitted.width, fitted.yMax() - low};
    // A trial placement: the lowered area is used only if the rectangle then lies between the
    // gap's sides and under its top.
    const Rect mine = placedIn(lowered);
    return mine.x >= gap.x0 && mine.xMax() <= gap.x1 && mine.yMax() <= gap.top ? lowered : fitted;
}

Rect RectTransform::placedIn(const Rect& p) const {
    glm::vec2 lo = p.position() + anchorMin * p.size();
    glm::vec2 hi = p.position() + anchorMax * p.size();
    // Example on one axis: parent from 0 to 800, anchors and pivot 0.5, sizeDelta 100, offset 10,
    // scale 0.5. The size is 50, the pivot lands at 405 and the corner at 380.
    const float k = uiScaleOf(gameObject());
    glm::vec2 size = (hi - lo) + sizeDelta * k;
    glm::vec2 pivotAt = glm::mix(lo, hi, pivot) + anchoredPosition * k;
    glm::vec2 corner = pivotAt - pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
    const GameObject& o = gameObject();
    if (o.getComponent<Canvas>() && !(o.parent() && o.parent()->getComponentInParent<RectTransform>())) return screenOf(o);
    return placedIn(parentRect());
}

glm::vec2 RectTransform::position() const {
    Rect r = screenRect();
    return r.position() + pivot * r.size();
}

void RectTransform::setPosition(glm::vec2 screen) { anchoredPosition += (screen - position()) / uiScaleOf(gameObject()); }

void RectTransform::setSize(glm::vec2 size) {
    Rect p = parentRect();
    // Removes the anchors' span first: a width of 260 with anchors spanning a 300 wide parent
    // stores -40 at scale 1.
    sizeDelta = (size - (anchorMax - anchorMin) * p.size()) / uiScaleOf(gameObject());
}

}  // namespace dusk
