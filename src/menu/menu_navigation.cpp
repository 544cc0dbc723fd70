#include "src/menu/menu_navigation.h"

#include "engine/input/input.h"
#include "src/menu/menu_events.h"

using namespace dusk;

void MenuNavigation::reflect(Reflector<MenuNavigation>& r) {
    using S = MenuNavigation;
    r.field("buttons", &S::buttons);
    r.field("blockedBy", &S::blockedBy);
    r.field("back", &S::back);
    r.field("focus", &S::focus);
    r.method("Next", &S::Next);
    r.method("Previous", &S::Previous);
    r.method("PressFocused", &S::PressFocused);
}

void MenuNavigation::onEnable() { enabledFrame_ = engine().time().frameCount(); }

void MenuNavigation::onDisable() {
    if (focus >= 0) paint(focus, false);
    focus = -1;
}

bool MenuNavigation::usable(int i) const {
    if (i < 0 || i >= static_cast<int>(buttons.size())) return false;
    const Ref<Button>& b = buttons[static_cast<size_t>(i)];
    return b && b->gameObject().activeInHierarchy() && b->isInteractable();
}

void MenuNavigation::paint(int i, bool focused) {
    if (i < 0 || i >= static_cast<int>(buttons.size()) || !buttons[static_cast<size_t>(i)]) return;
    MenuEvents* colours = buttons[static_cast<size_t>(i)]->gameObject().getComponent<MenuEvents>();
    if (!colours) return;
    if (focused) colours->ButtonHoverEvent();
    else colours->ButtonNormalEvent();
}

void MenuNavigation::moveFocus(int step) {
    int n = static_cast<int>(buttons.size());
    if (n == 0) return;
    int at = focus;
    for (int tries = 0; tries < n; ++tries) {
        at = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
        if (usable(at)) {
            // The keys take over from the pointer: a button the mouse still rests on is
            // let go, so only one button looks chosen.
            for (int i = 0; i < n; ++i)
                if (i != at) paint(i, false);
            focus = at;
            paint(focus, true);
            return;
        }
    }
}

void MenuNavigation::Next() { moveFocus(1); }
void MenuNavigation::Previous() { moveFocus(-1); }

// With nothing focused the first press only shows where the focus is: a stray Space must
// not answer the consent panel or start a game unseen.
void MenuNavigation::PressFocused() {
    if (!usable(focus)) {
        moveFocus(1);
        return;
    }
    buttons[static_cast<size_t>(focus)]->press();
}

void MenuNavigation::update() {
    // The key that opened this panel must not also press its first button.
    if (engine().time().frameCount() <= enabledFrame_) return;
    for (auto& o : blockedBy)
        if (o && o->activeInHierarchy()) return;
    const Input& in = engine().input();
    float axis = in.hasAxis("Vertical") ? in.getAxis("Vertical") : 0.0f;
    bool axisDown = axis < -0.5f && lastAxis_ >= -0.5f;
    bool axisUp = axis > 0.5f && lastAxis_ <= 0.5f;
    lastAxis_ = axis;
    if (in.getKeyDown(KeyCode::DownArrow) || in.getKeyDown(KeyCode::RightArrow) || axisDown) Next();
    else if (in.getKeyDown(KeyCode::UpArrow) || in.getKeyDown(KeyCode::LeftArrow) || axisUp) Previous();
    if (in.getKeyDown(KeyCode::Return) || in.getKeyDown(KeyCode::Space) || in.getKeyDown(KeyCode::E)) PressFocused();
    else if (in.getKeyDown(KeyCode::Escape)) back.invoke();
}
