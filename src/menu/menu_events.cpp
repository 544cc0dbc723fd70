/*
 * Recolours a button's image and its label together as events arrive, and keeps the flags that
 * decide when the normal colours may come back. start() records the colours found on the button as
 * the normal pair, and the hover, press and hold events then paint their own pairs through
 * paint(). ButtonNormalEvent refuses while pressed is set, so after a press it takes
 * ButtonHoldEvent(false) to restore the normal pair.
 */
#include "src/menu/menu_events.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/config/parse_primitives.h"

using namespace dusk;

void MenuEvents::reflect(Reflector<MenuEvents>& r) {
    using S = MenuEvents;
    r.field("TxtNormalColor", &S::TxtNormalColor);
    r.field("BtnNormalColor", &S::BtnNormalColor);
    r.field("HoverColor", &S::HoverColor);
    r.field("PressedColor", &S::PressedColor);
    r.field("HoldColor", &S::HoldColor);
    r.field("ButtonHover", &S::ButtonHover);
    r.field("ButtonPressed", &S::ButtonPressed);
    r.field("ButtonHold", &S::ButtonHold);
    r.field("isPressed", &S::isPressed);
    r.field("hover", &S::hover);
    r.field("holdColor", &S::holdColor);
    r.field("pressed", &S::pressed);
    r.method("ButtonHoverEvent", &S::ButtonHoverEvent);
    r.method("ButtonPressedEvent", &S::ButtonPressedEvent);
    r.method("ButtonNormalEvent", &S::ButtonNormalEvent);
    r.method("ButtonHoldEvent", &S::ButtonHoldEvent);
    r.method("ChangeTextColor", &S::ChangeTextColor);
    r.method("ChangeImageColor", &S::ChangeImageColor);
}

MenuEvents::MenuEvents()
    : HoverColor(Color::white()),
      PressedColor(Color::white()),
      HoldColor(Color::white()),
      ButtonHover(Color::white()),
      ButtonPressed(Color::white()),
      ButtonHold(Color::white()) {}

namespace {
// Text that is no colour gives a fully transparent one.
Color htmlColor(const std::string& text) {
    auto c = Kelvane::Parser::ParsePrimitives::TryParseHtmlColor(text);
    return c ? Color::fromVec4(*c) : Color::clear();
}

// Null when the button has no child or the first child carries no Text, so callers test the
// result.
Text* label(GameObject& button) {
    GameObject* first = button.child(0);
    return first ? first->getComponent<Text>() : nullptr;
}
}  // namespace

void MenuEvents::start() {
    // The normal colours must be read before ButtonHoldEvent paints below, or the hold colours
    // would be recorded as the normal ones.
    if (Text* t = label(gameObject())) TxtNormalColor = t->color;
    if (Image* i = gameObject().getComponent<Image>()) BtnNormalColor = i->color;
    if (isPressed) ButtonHoldEvent(true);
}

void MenuEvents::paint(const Color& image, const Color& text) {
    if (Image* i = gameObject().getComponent<Image>()) i->color = image;
    if (Text* t = label(gameObject())) t->color = text;
}

void MenuEvents::ButtonHoverEvent() {
    paint(ButtonHover, HoverColor);
    hover = true;
}

void MenuEvents::ButtonPressedEvent() {
    paint(ButtonPressed, PressedColor);
    pressed = true;
}

void MenuEvents::ButtonNormalEvent() {
    // Without a hover there is nothing to undo, so MenuNavigation can call this on every unfocused
    // button without repainting it.
    if (!hover || pressed) return;
    paint(BtnNormalColor, TxtNormalColor);
    hover = false;
}

void MenuEvents::ButtonHoldEvent(bool Hold) {
    if (Hold) {
        hover = false;
        pressed = true;
        paint(ButtonHold, HoldColor);
    } else {
        // Both flags are cleared and the paint is done directly, since ButtonNormalEvent would
        // return early once hover is false.
        pressed = false;
        hover = false;
        paint(BtnNormalColor, TxtNormalColor);
    }
}

void MenuEvents::ChangeTextColor(const std::string& color) {
    // holdColor freezes the text only; ChangeImageColor ignores it. The Text here is one on this
    // object itself, not the child's that label() finds.
    if (holdColor) return;
    if (Text* t = gameObject().getComponent<Text>()) t->color = htmlColor(color);
}

void MenuEvents::ChangeImageColor(const std::string& color) {
    if (Image* i = gameObject().getComponent<Image>())
        i->color = htmlColor(color);
}
