#pragma once
// A flat billboard showing a sprite sheet of columns × rows frames one after the other,
// always turned to face the camera (smoke, flies, a flickering flame).
#include "engine/core/core.h"

class AnimatedTiledTexture : public dusk::Component {
    DUSK_COMPONENT(AnimatedTiledTexture)
public:
    int columns = 2;
    int rows = 2;
    float framesPerSecond = 10.0f;
    int index = 0;

    void start() override;
    void update() override;

private:
    dusk::Routine tile();
    void showFrame();
};
