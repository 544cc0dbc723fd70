/*
 * Fills a registry of component references as the object awakes, beside those set in the level:
 * two by class name from the same object, one by field name from the game manager.
 */
#include "src/game/script_manager.h"

#include "src/game/dravik_game_manager.h"
#include "src/input/input_manager.h"

void ScriptManager::reflect(dusk::Reflector<ScriptManager>& r) {
    using S = ScriptManager;
    r.field("itemSwitcher", &S::itemSwitcher);
    r.field("inputManager", &S::inputManager);
    r.field("GameManager", &S::GameManager);
    r.field("MainCameraBlur", &S::MainCameraBlur);
    r.field("ArmsCameraBlur", &S::ArmsCameraBlur);
    r.field("interact", &S::interact);
    r.field("inventory", &S::inventory);
    r.field("pFunctions", &S::pFunctions);
    r.field("SetScriptEnabledGlobal", &S::SetScriptEnabledGlobal);
}

void ScriptManager::awake() {
    interact = gameObject().getComponent("InteractManager");
    pFunctions = gameObject().getComponent("PlayerFunctions");
    // The inventory joins the game manager under this name once it exists.
    inventory = nullptr;
    // The field is looked up before it is read; a manager without it, or with no component in it,
    // leaves inventory null.
    if (GameManager && GameManager->typeInfo().findField("inventoryScript")) {
        dusk::Value v = dusk::getField(*GameManager, "inventoryScript");
        if (v.isComponent()) inventory = v.asComponent();
    }
}
