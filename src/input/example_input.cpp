/*
 * Two components that read the same key binding by different routes and share logPress for
 * reporting it.
 */
#include "src/input/example_input.h"

#include "engine/input/input.h"

namespace {

// One line per press: the flag stays up until a frame passes without the key going down.
void logPress(const dusk::Input& in, dusk::KeyCode key, bool& isPressed) {
    if (in.getKeyDown(key) && !isPressed) {
        dusk::Debug::Log("Use Key Pressed!");
        isPressed = true;
    } else if (!in.getKeyDown(key)) {
        isPressed = false;
    }
}

}  // namespace

void ExampleInput::reflect(dusk::Reflector<ExampleInput>& r) {
    r.field("config", &ExampleInput::config);
    r.field("UseKey", &ExampleInput::UseKey);
    r.field("isSet", &ExampleInput::isSet);
    r.field("isPressed", &ExampleInput::isPressed);
}

void ExampleInput::update() {
    // Waits until the config holds keys, then reads the binding once; isSet stays up, so a key
    // changed later is not picked up by this component.
    if (!isSet && config && config->GetKeysCount() > 0) {
        UseKey = parser.ParseType<dusk::KeyCode>(config->Deserialize("Input", "Use"));
        isSet = true;
    }
    if (isSet) logPress(engine().input(), UseKey, isPressed);
}

void ExampleInputManager::reflect(dusk::Reflector<ExampleInputManager>& r) {
    r.field("inputManager", &ExampleInputManager::inputManager);
    r.field("UseKey", &ExampleInputManager::UseKey);
    r.field("isSet", &ExampleInputManager::isSet);
    r.field("isPressed", &ExampleInputManager::isPressed);
}

void ExampleInputManager::update() {
    if (inputManager) {
        // FollowRefresh is handed isSet together with the reader, and the reader raises the flag
        // only after UseKey holds the parsed key.
        inputManager->FollowRefresh(isSet, [this] {
            UseKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Use"));
            isSet = true;
        });
    }
    logPress(engine().input(), UseKey, isPressed);
}
