#pragma once
// The game's first start: when there is no config file yet, write one with every action's
// default key (the "Input" section first, as the key lookup requires) and the default
// general settings, the way the controls menu does when it finds no file. It runs when the
// level awakes, so the game manager's start already finds the file.
#include "engine/core/core.h"

#include <string>
#include <vector>

struct DefaultBinding {
    DUSK_STRUCT(DefaultBinding)
    std::string Input;  // action name
    std::string Key;    // key code member name
};

class DefaultBindings : public dusk::Component {
    DUSK_COMPONENT(DefaultBindings)
public:
    std::string ConfigName = "GameConfig";
    bool showDebug = false;
    std::vector<DefaultBinding> Bindings = DefaultKeys();
    std::string Volume = "1";
    std::string Sensitivity = "15";

    static std::vector<DefaultBinding> DefaultKeys();
    // Writes the defaults when the file is missing; true when it wrote them.
    bool WriteDefaultsIfMissing();

    void awake() override { WriteDefaultsIfMissing(); }
};
