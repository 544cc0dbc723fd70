#pragma once
// How the light items reach their partners through the player's registry, and the bits of
// held-item handling they share.
#include "engine/anim/animation.h"
#include "engine/core/core.h"

#include <string>
#include <vector>

class Dravik_GameManager;
class Inventory;
class InputManager;
class ItemSwitcher;
class ScriptManager;

namespace light_items {

// The registry's inventory, else the one beside the game manager; null when neither exists.
Inventory* inventoryOf(const ScriptManager* scripts);
// The item switcher above a held item: its parent holds the list, or the parent's parent
// when the held items are grouped one level deeper.
ItemSwitcher* switcherAbove(dusk::GameObject& heldItem);
// The clip player of a visible item; null without one.
dusk::Animation* clipPlayer(const dusk::GameObject* visible);
bool playing(const dusk::GameObject* visible);
void play(dusk::GameObject* visible, const std::string& clip);
void setActive(dusk::GameObject* object, bool on);
bool activeSelf(const dusk::GameObject* object);
// A float as the saved-values relay writes it (the shortest text that reads back the same).
std::string decimalText(float value);
// Hands `texts` to the SaveHelper on `object`, if it has one.
void handToRelay(dusk::GameObject& object, std::vector<std::string> texts);

}  // namespace light_items
