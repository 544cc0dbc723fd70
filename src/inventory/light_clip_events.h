#pragma once
// Sits on a light item's visible model, whose clip player fires the clip events, and passes
// them on to the item's object above it, where the flashlight or candle component lives: a
// clip event only reaches the object whose clips play it.
#include "engine/core/core.h"

class LightClipEvents : public dusk::Component {
    DUSK_COMPONENT(LightClipEvents)
public:
    // The object that gets the events; the parent when not set.
    dusk::Ref<dusk::GameObject> receiver;

    void Event_FlashlightOn();
    void BlowOut_Event();

private:
    void pass(const char* event);
};
