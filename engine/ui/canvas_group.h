#pragma once
// Fades and gates a UI subtree: alphas multiply down the tree, and a group that does not
// block rays or is not interactable makes its whole subtree so (until a group that ignores
// its parents).
#include "engine/core/reflect.h"

namespace dusk {

class CanvasGroup : public Component {
    DUSK_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Product of the alphas of the enabled groups on the object and its ancestors.
float groupAlpha(const GameObject& o);
bool groupsBlockRaycasts(const GameObject& o);
bool groupsInteractable(const GameObject& o);

}  // namespace dusk
