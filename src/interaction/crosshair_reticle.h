#pragma once
// Gives one object its own crosshair while the player aims at it.
#include "engine/core/core.h"
#include "engine/render/sprite.h"

class CrosshairReticle : public dusk::Component {
    DUSK_COMPONENT(CrosshairReticle)
public:
    dusk::AssetRef<dusk::Sprite> interactSprite;
    int size = 0;
};
