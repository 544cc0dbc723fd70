#pragma once
// A stand-in for the player in levels that have none (see ensureViewer): WASD (or the move pad)
// walks the object over the floor, the look axes turn it, Space and Left Control rise and
// sink, a click locks the cursor and Escape frees it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace dusk::window {

class WalkCamera : public Component {
    DUSK_COMPONENT(WalkCamera)
public:
    float speed = 2.5f;        // metres per second
    float sensitivity = 30.0f;  // degrees per unit of look axis: 0.15° a pixel of mouse travel
    float yaw = 0.0f;
    float pitch = 0.0f;

    void start() override;
    void update() override;
};

}  // namespace dusk::window
