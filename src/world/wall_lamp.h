#pragma once
// A light on a wall fitting, driven by a LightSwitch. The light and its clip player are on
// this object; the fitting whose emission shows the state is the parent. A flickering
// lamp runs its clip while lit.
#include "engine/core/core.h"

namespace dusk {
class Animation;
class Light;
}  // namespace dusk

class WallLamp : public dusk::Component {
    DUSK_COMPONENT(WallLamp)
public:
    bool isFilckering = false;
    bool isOn = false;  // read once, when the lamp starts

    void start() override;
    void update() override;
    void LightState(bool State);

private:
    dusk::Animation* clipPlayer() const;
    dusk::Light* light() const;
};
