#pragma once
// Put on a draggable object that should be carried at a fixed distance from the camera,
// whatever its distance when it was taken up (a long plank, a chair held at arm's length).
#include "engine/core/core.h"

class DragDistance : public dusk::Component {
    DUSK_COMPONENT(DragDistance)
public:
    float dragDistance = 0.0f;  // metres
};
