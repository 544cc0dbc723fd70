#pragma once
// The battery indicator's pictures: empty (red), then one per 5 percent up to full.
#include "engine/core/assets.h"
#include "engine/render/sprite.h"

#include <memory>

struct BatterySpritesClass {
    DUSK_STRUCT(BatterySpritesClass)
    dusk::AssetRef<dusk::Sprite> Battery_0_red;
    dusk::AssetRef<dusk::Sprite> Battery_5, Battery_10, Battery_15, Battery_20, Battery_25, Battery_30, Battery_35,
        Battery_40, Battery_45, Battery_50, Battery_55, Battery_60, Battery_65, Battery_70, Battery_75, Battery_80,
        Battery_85, Battery_90, Battery_95, Battery_100;

    // The picture for `percent` (0 or a multiple of 5 up to 100); null for any other value
    // or when the level left that one empty.
    std::shared_ptr<dusk::Sprite> forPercent(int percent) const;
    // The slot of that picture; null for a percentage that has none.
    dusk::AssetRef<dusk::Sprite>* slot(int percent);
};
