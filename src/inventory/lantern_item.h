#pragma once
// A held lantern: no fuel, only brought out and put away, by the item switcher or by its own
// key once the lantern item is in the inventory. The key toggles on alternate presses of a
// latch, so the very first press of a level only arms it.
#include "src/config/parse_primitives.h"

#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"

#include <string>

class Inventory;
class InputManager;
class ScriptManager;

class LanternItem : public dusk::Component {
    DUSK_COMPONENT(LanternItem)
public:
    // ---- set in the level
    dusk::Ref<ScriptManager> scriptManager;
    int LanternInventoryID = 0;
    dusk::Ref<dusk::GameObject> LanternGO;
    std::string DrawAnimation, HideAnimation;
    dusk::KeyCode UseLantern = dusk::KeyCode::None;

    // ---- kept by the component
    bool isSelected = false, IsPressed = false, playAnim = false;
    dusk::Ref<InputManager> inputManager;
    dusk::Ref<Inventory> inventory;
    Kelvane::Parser::ParsePrimitives parser;

    void start() override;
    void update() override;

    // ---- messages of the item switcher (and of its own key)
    void Select();
    void Deselect();

private:
    dusk::Routine Hide();
};
