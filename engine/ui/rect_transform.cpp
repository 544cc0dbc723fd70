#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"

namespace dusk {

void RectTransform::reflect(Reflector<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin);
    r.field("anchorMax", &RectTransform::anchorMax);
    r.field("pivot", &RectTransform::pivot);
    r.field("anchoredPosition", &RectTransform::anchoredPosition);
    r.field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
Rect screenOf(const GameObject& o) {
    const Screen& s = o.engine().system<Screen>();
    return {0.0f, 0.0f, static_cast<float>(s.width()), static_cast<float>(s.height())};
}
}  // namespace

Rect screenRectOf(const GameObject& o) {
    if (o.getComponent<Canvas>() && !(o.parent() && o.parent()->getComponentInParent<RectTransform>())) return screenOf(o);
    if (auto* rt = o.getComponent<RectTransform>()) return rt->screenRect();
    return o.parent() ? screenRectOf(*o.parent()) : screenOf(o);
}

Rect RectTransform::parentRect() const {
    const GameObject* p = gameObject().parent();
    return p ? screenRectOf(*p) : screenOf(gameObject());
}

Rect RectTransform::screenRect() const {
    const GameObject& o = gameObject();
    if (o.getComponent<Canvas>() && !(o.parent() && o.parent()->getComponentInParent<RectTransform>())) return screenOf(o);
    Rect p = parentRect();
    glm::vec2 lo = p.position() + anchorMin * p.size();
    glm::vec2 hi = p.position() + anchorMax * p.size();
    glm::vec2 size = (hi - lo) + sizeDelta;
    glm::vec2 pivotAt = glm::mix(lo, hi, pivot) + anchoredPosition;
    glm::vec2 corner = pivotAt - pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

glm::vec2 RectTransform::position() const {
    Rect r = screenRect();
    return r.position() + pivot * r.size();
}

void RectTransform::setPosition(glm::vec2 screen) { anchoredPosition += screen - position(); }

void RectTransform::setSize(glm::vec2 size) {
    Rect p = parentRect();
    sizeDelta = size - (anchorMax - anchorMin) * p.size();
}

}  // namespace dusk
