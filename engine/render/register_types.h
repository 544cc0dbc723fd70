#pragma once

namespace dusk {

// Registers the render components by name, the readers of texture, sprite, font, mesh and
// material files, and the primitive meshes "Cube", "Plane", "Cylinder", "Sphere", "Capsule".
void registerRenderTypes();
// Only the asset readers and the primitives (again after Assets::clear()).
void registerRenderAssets();

}  // namespace dusk
