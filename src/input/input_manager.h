#pragma once
// The key lookup of a level: action name → bound key name, loaded once from the "Input"
// section of the config file, and the key refresh protocol every key-reading component
// follows each frame:
//   1. if InputsCount() > 0 and my keys are not read yet: read them with GetInput, mark read;
//   2. if GetRefreshStatus() and my keys are read: mark them unread (read again next frame).
#include "engine/core/core.h"

#include <map>
#include <optional>
#include <string>

class Dravik_GameManager;

class InputManager : public dusk::Component {
    DUSK_COMPONENT(InputManager)
public:
    dusk::Ref<Dravik_GameManager> gameManager;
    // Action → key name. An action listed in the section but without a value there maps to
    // no value (a config whose first section is not "Input" produces such pairs).
    std::map<std::string, std::optional<std::string>> Inputs;
    bool isRefreshed = false;
    bool firstRead = false;

    // The key name bound to `Key`, or no value (logged when the game manager debugs).
    std::optional<std::string> GetInput(const std::string& Key);
    int InputsCount() const { return static_cast<int>(Inputs.size()); }
    bool GetRefreshStatus() const { return !Inputs.empty() && isRefreshed; }
    // Reloads the table and opens a 2-second window in which readers re-read their keys.
    void RefreshInputs();
    // The key refresh protocol above, for one reader: `readKeys` reads its keys (and sets
    // `isSet`) once the table is filled; during a refresh window the keys are marked unread.
    template <class ReadKeys>
    void FollowRefresh(bool& isSet, ReadKeys&& readKeys) const {
        if (InputsCount() > 0 && !isSet) readKeys();
        if (GetRefreshStatus() && isSet) isSet = false;
    }

    void start() override;
    void update() override;

private:
    // Pairs the first keys of the file, by position, with the "Input" section. Throws when
    // an action comes twice.
    void LoadInputs();
    dusk::Routine RefreshWindow();
    bool debugging() const;
    // The table as text pairs, for level files and the inspector (no value reads as "").
    std::map<std::string, std::string> inputsForDump() const;
    void setInputsFromLevel(std::map<std::string, std::string> inputs);
};
