#pragma once
// A small dark room drawn from plain data: the bench's scene, the tests' scene and what the
// window shows when it has no level to draw.
#include "app/window/render_frame.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dusk::gfx {

struct SampleOptions {
    bool lamps = true;       // the room's lamps and the carried flashlight
    bool hud = true;         // a HUD line and a crosshair
    glm::vec3 eye{0.0f, 1.6f, -3.5f};
    glm::quat look{1.0f, 0.0f, 0.0f, 0.0f};  // facing +Z
};

Frame sampleRoom(glm::ivec2 screen, const SampleOptions& options = {});

}  // namespace dusk::gfx
