#include "src/game/key_hint_manager.h"

#include "src/game/dravik_game_manager.h"
#include "src/game/player_locks.h"
#include "src/input/input_manager.h"

#include "engine/platform/language.h"

void KeyHintManager::reflect(dusk::Reflector<KeyHintManager>& r) {
    using K = KeyHintManager;
    r.field("scriptManager", &K::scriptManager);
    r.field("InputKey", &K::InputKey);
    r.field("HintText", &K::HintText);
    r.field("gameManager", &K::gameManager);
    r.field("inputManager", &K::inputManager);
    r.field("Key", &K::Key);
    r.method("UseObject", &K::UseObject);
}

void KeyHintManager::start() {
    dusk::Component* scripts = scriptManager.get();
    gameManager = dynamic_cast<Dravik_GameManager*>(PlayerLocks::linked(scripts, "GameManager"));
    inputManager = dynamic_cast<InputManager*>(PlayerLocks::linked(scripts, "inputManager"));
    // A level without the player's registry still has the one game manager and its lookup.
    if (dusk::GameObject* hub = engine().find("GAMEMANAGER")) {
        if (!gameManager) gameManager = hub->getComponent<Dravik_GameManager>();
        if (!inputManager) inputManager = hub->getComponent<InputManager>();
    }
}

// An action without a binding (or a binding that names no key) is a format error each
// frame, until the lookup has it.
void KeyHintManager::update() {
    if (inputManager && inputManager->InputsCount() > 0)
        Key = parser.ParseType<dusk::KeyCode>(inputManager->GetInput(InputKey));
}

void KeyHintManager::UseObject() {
    if (!gameManager) return;
    gameManager->ShowHint(dusk::fillText(dusk::playerText("Press \"{0}\" {1}"), {dusk::keyCodeName(Key), HintText}));
}
