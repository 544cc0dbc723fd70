#pragma once
// A menu button's colours as the pointer comes, presses and holds: the button's image and
// its label (the first child's text) change together.
#include "engine/core/core.h"
#include "engine/render/color.h"

#include <string>

class MenuEvents : public dusk::Component {
    DUSK_COMPONENT(MenuEvents)
public:
    MenuEvents();

    dusk::Color TxtNormalColor, BtnNormalColor;
    dusk::Color HoverColor, PressedColor, HoldColor;
    dusk::Color ButtonHover, ButtonPressed, ButtonHold;
    bool isPressed = false;
    bool hover = false;
    bool holdColor = false;
    bool pressed = false;

    void start() override;

    void ButtonHoverEvent();
    void ButtonPressedEvent();
    void ButtonNormalEvent();
    void ButtonHoldEvent(bool Hold);
    void ChangeTextColor(const std::string& color);
    void ChangeImageColor(const std::string& color);

private:
    void paint(const dusk::Color& image, const dusk::Color& label);
};
