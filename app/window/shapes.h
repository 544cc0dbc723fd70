#pragma once
// The primitive shapes levels are built from, at the sizes level designers expect: a unit
// cube, a 10 × 10 plane facing up, a unit quad facing -Z, a sphere of diameter 1, and a
// cylinder and capsule 2 high and 1 across.
#include "app/window/render_frame.h"

#include <memory>
#include <string_view>

namespace dusk::gfx {

enum class Shape { Cube, Plane, Quad, Sphere, Cylinder, Capsule };

MeshData makeShape(Shape shape);
// Shared, made once per shape.
std::shared_ptr<const MeshData> shapeMesh(Shape shape);
// "Cube", "Plane", "Quad", "Sphere", "Cylinder", "Capsule"; null for anything else.
std::shared_ptr<const MeshData> shapeMesh(std::string_view name);

}  // namespace dusk::gfx
