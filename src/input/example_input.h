#pragma once
// The two smallest readers of the "Use" binding, one per way of reading a binding: through
// the options menu's config front-end, and through a level's key lookup with the key refresh
// protocol. Each logs "Use Key Pressed!" once per press.
#include "src/config/config_action_manager.h"
#include "src/config/parse_primitives.h"
#include "src/input/input_manager.h"

#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"

class ExampleInput : public dusk::Component {
    DUSK_COMPONENT(ExampleInput)
public:
    dusk::Ref<ConfigActionManager> config;
    Kelvane::Parser::ParsePrimitives parser;
    dusk::KeyCode UseKey = dusk::KeyCode::None;
    bool isSet = false;
    bool isPressed = false;

    void update() override;
};

class ExampleInputManager : public dusk::Component {
    DUSK_COMPONENT(ExampleInputManager)
public:
    dusk::Ref<InputManager> inputManager;
    Kelvane::Parser::ParsePrimitives parser;
    dusk::KeyCode UseKey = dusk::KeyCode::None;
    bool isSet = false;
    bool isPressed = false;

    void update() override;
};
