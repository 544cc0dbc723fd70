#pragma once
// The picture of the engine's scene: what the window draws each frame.
#include "app/window/render_frame.h"
#include "engine/core/engine.h"

#include <glm/glm.hpp>

namespace dusk::window {

void buildSceneFrame(Engine& engine, glm::ivec2 screen, gfx::Frame& frame);

// Gives the scene a walk-around camera when nothing else would show it.
void ensureViewer(Engine& engine);

}  // namespace dusk::window
