/*
 * Fills the action-to-key table on the first frame in which the game manager's config has an
 * "Input" section, then answers lookups from memory. update keeps trying until then, so the config
 * may be filled later than start. A reload rebuilds the table and raises the flag that readers
 * poll; a coroutine lowers it again.
 */
#include "src/input/input_manager.h"

#include "src/game/dravik_game_manager.h"

#include <stdexcept>

void InputManager::reflect(dusk::Reflector<InputManager>& r) {
    r.field("gameManager", &InputManager::gameManager);
    r.property("Inputs", &InputManager::inputsForDump, &InputManager::setInputsFromLevel);
    r.field("isRefreshed", &InputManager::isRefreshed);
    r.field("firstRead", &InputManager::firstRead);
    r.method("RefreshInputs", &InputManager::RefreshInputs);
    r.method("InputsCount", &InputManager::InputsCount);
    r.method("GetRefreshStatus", &InputManager::GetRefreshStatus);
}

bool InputManager::debugging() const { return gameManager && gameManager->showDebug; }

std::optional<std::string> InputManager::GetInput(const std::string& Key) {
    auto it = Inputs.find(Key);
    if (it != Inputs.end()) return it->second;
    if (debugging()) dusk::Debug::LogError("No key with this name found");
    return std::nullopt;
}

void InputManager::start() { gameManager = getComponent<Dravik_GameManager>(); }

void InputManager::update() {
    if (!gameManager || firstRead || !gameManager->config.ContainsSection("Input")) return;
    LoadInputs();
    isRefreshed = true;
    firstRead = true;
}

void InputManager::LoadInputs() {
    if (!gameManager) return;
    auto& config = gameManager->config;
    int count = config.GetSectionKeys("Input");
    for (int i = 0; i < count; ++i) {
        std::string action = gameManager->GetKey(i);
        // Names come by position and values by name: a section with two keys asks for positions 0
        // and 1 and looks both names up in "Input".
        auto key = config.Deserialize("Input", action);
        // emplace refuses an action already in the table, so a repeat throws instead of silently
        // losing one of its bindings.
        if (!Inputs.emplace(action, key).second)
            throw std::runtime_error("The action \"" + action +
                                     "\" comes twice among the first keys of the config file; the Input section "
                                     "must be the file's first section and name each action once");
    }
}

void InputManager::RefreshInputs() {
    // Emptied first, since LoadInputs throws on an action that is already there.
    Inputs.clear();
    LoadInputs();
    isRefreshed = true;
    startCoroutine(RefreshWindow());
}

dusk::Routine InputManager::RefreshWindow() {
    co_await dusk::WaitForSeconds(2);
    if (debugging()) dusk::Debug::LogShown("Refresh State = False");
    isRefreshed = false;
}

std::map<std::string, std::string> InputManager::inputsForDump() const {
    std::map<std::string, std::string> out;
    for (auto& [action, key] : Inputs) out[action] = key.value_or("");
    return out;
}

void InputManager::setInputsFromLevel(std::map<std::string, std::string> inputs) {
    Inputs.clear();
    for (auto& [action, key] : inputs) Inputs[action] = key;
}
