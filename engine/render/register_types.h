#pragma once

namespace dusk {

// Registers the render components by name, the readers of texture, sprite, font, mesh and
// material files, the primitive meshes "Cube", "Plane", "Cylinder", "Sphere", "Capsule",
// the built-in shader names and the "Default" font.
void registerRenderTypes();
// Only the asset readers and the primitives (again after Assets::clear()).
void registerRenderAssets();

}  // namespace dusk
