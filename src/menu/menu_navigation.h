#pragma once
// Menus without a pointer: the arrow keys (a pad's d-pad, the left stick) move the focus
// along a panel's buttons, Return, Space or E (a pad's A or X) presses the focused one and
// Escape (a pad's Start) runs the panel's way back. The focused button shows its hover
// colours. A panel listens only while it is shown and no panel over it is.
#include "engine/core/core.h"
#include "engine/core/level_event.h"
#include "engine/ui/button.h"

#include <vector>

class MenuNavigation : public dusk::Component {
    DUSK_COMPONENT(MenuNavigation)
public:
    std::vector<dusk::Ref<dusk::Button>> buttons;  // in focus order
    std::vector<dusk::Ref<dusk::GameObject>> blockedBy;
    dusk::LevelEvent back;
    int focus = -1;  // -1: nothing focused until a key is used

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void Next();
    void Previous();
    void PressFocused();

private:
    bool usable(int i) const;
    void moveFocus(int step);
    void paint(int i, bool focused);
    std::int64_t enabledFrame_ = -1;
    float lastAxis_ = 0.0f;
};
