#pragma once
// Scripted volumes answer only the player's own capsule: a thrown box or the monster
// walking through a doorway must not spend a scare meant for the player.
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

inline bool isPlayerCollider(const dusk::Collider& other) { return other.gameObject().compareTag("Player"); }
