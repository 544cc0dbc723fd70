#pragma once
// The rows of the controls page as the rebinding component's list of actions. Each row is an
// object named after its action; its second child is the action's button, whose first child
// is the label showing the bound key (in the level, the default key's name).
#include "src/config/parse_primitives.h"

#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"

#include <string>
#include <vector>

struct InputItem {
    DUSK_STRUCT(InputItem)
    std::string Input;
    dusk::KeyCode DefaultKey = dusk::KeyCode::None;
    dusk::Ref<dusk::GameObject> InputButton;
};

class ControlsHelper : public dusk::Component {
    DUSK_COMPONENT(ControlsHelper)
public:
    // May be filled in the level: the rebinding component takes its list when it is created,
    // which is before this component starts on a page that opens hidden.
    std::vector<InputItem> InputsList;
    std::vector<dusk::Ref<dusk::GameObject>> InputsCache;
    Kelvane::Parser::ParsePrimitives parser;

    void start() override;
    // Builds the list from the rows, unless the level already listed every row.
    void CollectRows();
};
