#pragma once
// One floating HUD icon, pinned to the screen position of the object it follows. It removes
// itself when that object is gone, so icons never outlive what they point at.
#include "engine/core/core.h"
#include "engine/render/rect.h"
#include "engine/ui/image.h"

class FloatingItemInfo : public dusk::Component {
    DUSK_COMPONENT(FloatingItemInfo)
public:
    dusk::Ref<dusk::GameObject> ObjectToFollow;
    dusk::Ref<dusk::Image> FloatingIcon;
    dusk::Rect screenRect;
    bool isObjectOverflowing = false;
    bool isVisible = false;

    void SetVisible(bool visible) { isVisible = visible; }
    void Follow(dusk::GameObject* target);

    void start() override;
    void update() override;

private:
    bool followed_ = false;  // a target was given: losing it means it was destroyed
};
