#pragma once
// Draws its object's mesh (MeshFilter) with its materials, one per sub-mesh. Changing a
// material through material()/materials() gives this renderer its own copy first, so a lamp
// that turns its emission white does not light every lamp sharing the material.
#include "engine/core/assets.h"
#include "engine/render/material.h"

#include <memory>
#include <vector>

namespace dusk {

struct Bounds;

class MeshRenderer : public Component {
    DUSK_COMPONENT(MeshRenderer)
public:
    std::vector<AssetRef<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The first material, made this renderer's own; a renderer without materials gets a
    // default one.
    Material& material();
    void setMaterial(std::shared_ptr<Material> m);
    std::vector<std::shared_ptr<Material>> materials();
    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }

    // World-space bounding box of the mesh (the object's position when it has none).
    Bounds worldBounds() const;
    // Seen by some camera in the last rendered frame (kept by the render system).
    bool isVisible() const;
    void setVisible(bool v) { visible_ = v; }

private:
    void makeOwn(size_t index);
    std::vector<bool> owned_;
    bool visible_ = false;
    mutable bool watched_ = false;
};

}  // namespace dusk
