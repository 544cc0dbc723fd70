#pragma once
// Stacks the active children of its object from the top down (the HUD's notification
// rows): each child keeps its height, takes the full width inside the padding, and sits
// `spacing` pixels below the previous one. Laid out before each late update.
#include "engine/core/reflect.h"

namespace dusk {

class VerticalLayoutGroup : public Component {
    DUSK_COMPONENT(VerticalLayoutGroup)
public:
    float spacing = 0.0f;
    float paddingLeft = 0.0f, paddingRight = 0.0f, paddingTop = 0.0f;
    bool childControlWidth = true;

    void lateUpdate() override { layout(); }
    void layout();
};

}  // namespace dusk
