#pragma once
// Images the game makes in code until real art exists: plain colours, the blood overlay
// and its bump, and the discs the touch controls are drawn with.
#include "app/window/render_frame.h"

#include <array>
#include <cstdint>
#include <memory>

namespace dusk::gfx {

std::shared_ptr<const Image> solidImage(std::array<std::uint8_t, 4> rgba);
// Dark red smears whose alpha grows toward the edges.
std::shared_ptr<const Image> bloodImage(int size);
// A normal map of the same smears, for the refraction through the blood.
std::shared_ptr<const Image> bloodBumpImage(int size);
// A white disc (filled) or ring with soft edges.
std::shared_ptr<const Image> discImage(int size, bool ring);

}  // namespace dusk::gfx
