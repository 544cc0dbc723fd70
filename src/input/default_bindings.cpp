/*
 * Writes a starting config file of key bindings and general settings on waking, and leaves a file
 * that is already there alone.
 */
#include "src/input/default_bindings.h"

#include "src/config/config_manager.h"

void DefaultBinding::reflect(dusk::Reflector<DefaultBinding>& r) {
    r.field("Input", &DefaultBinding::Input);
    r.field("Key", &DefaultBinding::Key);
}

void DefaultBindings::reflect(dusk::Reflector<DefaultBindings>& r) {
    r.field("ConfigName", &DefaultBindings::ConfigName);
    r.field("showDebug", &DefaultBindings::showDebug);
    r.field("Bindings", &DefaultBindings::Bindings);
    r.field("Volume", &DefaultBindings::Volume);
    r.field("Sensitivity", &DefaultBindings::Sensitivity);
    r.method("WriteDefaultsIfMissing", &DefaultBindings::WriteDefaultsIfMissing);
}

// Keys are given by the names that readers of the file parse into key codes. No two actions share
// one, and a new entry should keep to that, because the controls page treats a key already in use
// as a conflict.
std::vector<DefaultBinding> DefaultBindings::DefaultKeys() {
    return {
        {"Forward", "W"},    {"Backward", "S"},  {"Left", "A"},      {"Right", "D"},       {"Jump", "Space"},
        {"Run", "LeftShift"}, {"Crouch", "C"},   {"LeanLeft", "Q"},  {"LeanRight", "Z"},   {"Zoom", "Mouse1"},
        {"Use", "E"},        {"Pickup", "G"},    {"Fire", "Mouse0"}, {"Examine", "X"},     {"Throw", "T"},
        {"Inventory", "Tab"}, {"Flashlight", "F"}, {"Reload", "R"},
    };
}

bool DefaultBindings::WriteDefaultsIfMissing() {
    Kelvane::Configuration::ConfigManager config;
    // Returning before the writes below keeps the player's own bindings from being set back to the
    // defaults.
    if (config.ExistFile(ConfigName)) return false;
    config.Setup(showDebug, ConfigName);
    for (const DefaultBinding& b : Bindings) config.Serialize("Input", b.Input, b.Key);
    config.Serialize("Game", "Volume", Volume);
    config.Serialize("Game", "Sensitivity", Sensitivity);
    return true;
}
