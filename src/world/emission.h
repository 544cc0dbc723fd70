#pragma once
// Lit and unlit meshes show their state through the material's emission: white lit,
// black dark. Shared by every lamp, switch and indicator of the house.
namespace dusk {
class GameObject;
class MeshRenderer;
}  // namespace dusk

// Sets the emission of the object's mesh; an object without a mesh is left alone, since
// a light need not hang from a visible fitting.
void setEmission(dusk::GameObject* object, bool lit);
void setEmission(dusk::MeshRenderer* renderer, bool lit);
