#pragma once
// Bends its object's skinned mesh (MeshFilter, drawn by the MeshRenderer beside it) by
// the mesh's bones. The bones are ordinary child objects named after the model's joints,
// so clips, `Animation`, `Animator` and level paths all reach them; the ones the level
// does not already hold are made at awake, at the model's rest pose.
//
// `FreezePose` (a message, as a death or a ragdoll hook sends it) keeps the bones where
// they are from then on, whatever the clips say; `ReleasePose` lets the clips move them
// again.
#include "engine/core/reflect.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

namespace dusk {

struct Skeleton;

class SkinnedMeshRenderer : public Component {
    DUSK_COMPONENT(SkinnedMeshRenderer)
public:
    std::string rootBone;              // the skeleton's parent below this object ("" itself)
    bool updateWhenOffscreen = false;  // kept for levels; the window bends every drawn mesh

    void awake() override;
    void lateUpdate() override;

    // One matrix per bone: the mesh at rest to the mesh now, in this object's space.
    std::vector<glm::mat4> boneMatrices() const;
    // The bone objects in the skeleton's order (null where one was destroyed).
    std::vector<GameObject*> bones() const;
    const Skeleton* skeleton() const;

    void FreezePose();
    void ReleasePose();
    bool frozen() const { return frozen_; }

private:
    void buildBones();
    std::vector<std::weak_ptr<GameObject>> bones_;
    bool frozen_ = false;
    struct Held {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Held> held_;
};

}  // namespace dusk
