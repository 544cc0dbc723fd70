#pragma once
// A control the player can press: interactable only while its own flag, its canvas groups
// and its object allow.
#include "engine/core/reflect.h"
#include "engine/ui/graphic.h"

namespace dusk {

class Selectable : public Component {
    DUSK_COMPONENT(Selectable)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    bool isInteractable() const;
    Rect screenRect() const;
};

}  // namespace dusk
