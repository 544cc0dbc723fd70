#pragma once
// Turns a use of its object into a hint naming the key of an action:
// Press "E" to open the fuse box.
#include "src/config/parse_primitives.h"

#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"

#include <string>

class Dravik_GameManager;
class InputManager;

class KeyHintManager : public dusk::Component {
    DUSK_COMPONENT(KeyHintManager)
public:
    // The player's script registry; its "GameManager" and "inputManager" are used.
    dusk::Ref<dusk::Component> scriptManager;
    std::string InputKey;
    std::string HintText;
    dusk::Ref<Dravik_GameManager> gameManager;
    dusk::Ref<InputManager> inputManager;
    dusk::KeyCode Key = dusk::KeyCode::None;

    void start() override;
    void update() override;
    void UseObject();

private:
    Kelvane::Parser::ParsePrimitives parser;
};
