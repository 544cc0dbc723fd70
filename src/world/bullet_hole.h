#pragma once
// A bullet mark that looks different each time: one of several materials, at random.
#include "engine/core/core.h"
#include "engine/render/material.h"

#include <vector>

class BulletHole : public dusk::Component {
    DUSK_COMPONENT(BulletHole)
public:
    std::vector<dusk::AssetRef<dusk::Material>> BulletHoles;

    void start() override;
};
