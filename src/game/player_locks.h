#pragma once
// How the game manager reaches the player's parts while it locks and unlocks the player.
// The parts belong to the player and interaction code, so they are found by their
// registered type names and switched through their reflected fields; a part that is not
// in the level (or not written yet) is skipped, never an error.
//   look object:  MouseLook (enabled), PlayerFunctions (enabled), InteractManager (inUse),
//                 ScriptManager (MainCameraBlur, ArmsCameraBlur, pFunctions)
//   player root:  PlayerController (controllable)
#include "engine/core/core.h"

#include <optional>
#include <string_view>

struct PlayerLocks {
    static constexpr std::string_view kLook = "MouseLook";
    static constexpr std::string_view kLean = "PlayerFunctions";
    static constexpr std::string_view kInteract = "InteractManager";
    static constexpr std::string_view kController = "PlayerController";
    static constexpr std::string_view kScriptManager = "ScriptManager";

    dusk::GameObject* player = nullptr;
    dusk::GameObject* look = nullptr;
    dusk::Component* scripts = nullptr;

    dusk::Component* lookComponent() const;
    // The script registry's lean component, or the one on the look object.
    dusk::Component* leanComponent() const;
    dusk::Component* interaction() const;
    dusk::Component* controller() const;
    // "MainCameraBlur" or "ArmsCameraBlur" of the script registry.
    dusk::Component* blur(std::string_view field) const;

    static void setEnabled(dusk::Component* c, bool on);
    // Sets a bool field when the component and the field exist.
    static void setFlag(dusk::Component* c, std::string_view field, bool value);
    static std::optional<bool> flag(const dusk::Component* c, std::string_view field);
    // The component a reflected reference field of `c` points at.
    static dusk::Component* linked(const dusk::Component* c, std::string_view field);
};
