#pragma once
// Which mesh an object shows: a primitive ("Cube", "Plane", ...) or a mesh file, by name.
#include "engine/core/assets.h"
#include "engine/render/mesh.h"

namespace dusk {

class MeshFilter : public Component {
    DUSK_COMPONENT(MeshFilter)
public:
    AssetRef<Mesh> mesh;
    Mesh* sharedMesh() const { return mesh.get(); }
};

}  // namespace dusk
