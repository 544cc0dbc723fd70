#include "engine/ui/vertical_layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace dusk {

void VerticalLayoutGroup::reflect(Reflector<VerticalLayoutGroup>& r) {
    r.field("spacing", &VerticalLayoutGroup::spacing);
    r.field("paddingLeft", &VerticalLayoutGroup::paddingLeft);
    r.field("paddingRight", &VerticalLayoutGroup::paddingRight);
    r.field("paddingTop", &VerticalLayoutGroup::paddingTop);
    r.field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
}

// Spacing and padding are layout pixels, like the children's sizes and positions.
void VerticalLayoutGroup::layout() {
    Rect box = screenRectOf(gameObject());
    const float k = uiScaleOf(gameObject());
    float top = box.yMax() - paddingTop * k;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf() || child->destroyed()) continue;
        auto* rt = child->getComponent<RectTransform>();
        if (!rt) continue;
        // Anchored to the top-left corner, so the position is independent of the parent's size.
        float height = rt->size().y;
        rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
        rt->pivot = {0.0f, 1.0f};
        if (childControlWidth) rt->sizeDelta = {box.width / k - paddingLeft - paddingRight, height / k};
        rt->anchoredPosition = {paddingLeft, (top - box.yMax()) / k};
        top -= height + spacing * k;
    }
}

}  // namespace dusk
