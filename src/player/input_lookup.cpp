/*
 * Tries two places in turn for the InputManager; a registry whose inputManager is empty falls
 * through to the GAMEMANAGER object.
 */
#include "src/player/input_lookup.h"

#include "src/game/script_manager.h"
#include "src/input/input_manager.h"

InputManager* findInputLookup(dusk::Component& self) {
    if (auto* scripts = self.getComponent<ScriptManager>())
        if (scripts->inputManager) return scripts->inputManager.get();
    dusk::GameObject* gm = self.engine().find("GAMEMANAGER");
    return gm ? gm->getComponent<InputManager>() : nullptr;
}
