#pragma once
// The second group of an item entry's values: sounds, limits and the ids it links to.
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"

struct Properties {
    DUSK_STRUCT(Properties)
    dusk::AssetRef<dusk::AudioClip> ItemSound;
    dusk::AssetRef<dusk::AudioClip> CombineSound;
    int MaxItemCount = 0;  // 0: no limit
    int CombineWithID = 0;
    int CombinedID = 0;
    int ItemSwitcherID = -1;  // -1: stands for no held item
    int healAmount = 0;
    int weaponID = 0;
};
