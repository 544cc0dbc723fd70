/*
 * Finds or creates one object per skeleton bone, keeps weak references to them in skeleton order,
 * and turns their current transforms into the matrices that bend the mesh. awake() fills `bones_`
 * once, and the other methods rely on its indices matching the skeleton's arrays. FreezePose()
 * copies the local transforms into `held_` under the same indices, and lateUpdate() writes them
 * back each frame until ReleasePose().
 */
#include "engine/anim/skinned_mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace dusk {

void SkinnedMeshRenderer::reflect(Reflector<SkinnedMeshRenderer>& r) {
    r.field("rootBone", &SkinnedMeshRenderer::rootBone);
    r.field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
    r.method("FreezePose", &SkinnedMeshRenderer::FreezePose);
    r.method("ReleasePose", &SkinnedMeshRenderer::ReleasePose);
}

const Skeleton* SkinnedMeshRenderer::skeleton() const {
    auto* filter = getComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    return mesh && mesh->skinned() ? mesh->skeleton.get() : nullptr;
}

void SkinnedMeshRenderer::awake() { buildBones(); }

void SkinnedMeshRenderer::buildBones() {
    bones_.clear();
    const Skeleton* sk = skeleton();
    if (!sk) {
        Log::instance().warning("SkinnedMeshRenderer on '" + gameObject().path() + "': its mesh has no bones");
        return;
    }
    GameObject* base = rootBone.empty() ? &gameObject() : gameObject().findChild(rootBone);
    if (!base) {
        Log::instance().warning("SkinnedMeshRenderer on '" + gameObject().path() + "': no root bone '" + rootBone + "'");
        base = &gameObject();
    }
    // Parents come before their children in the skeleton, so each bone's parent exists.
    for (size_t i = 0; i < sk->size(); ++i) {
        // Paths are looked up from `base`, so an object the level already holds is used as it
        // stands and keeps its own transform; only bones created here get the rest pose.
        GameObject* bone = base->findChild(sk->paths[i]);
        if (!bone) {
            // A negative parent marks a root bone, which hangs from `base`. Each pass pushes
            // exactly one entry, so `bones_[parent]` is already filled when a child needs it.
            const int parent = sk->parents[i];
            GameObject* holder = parent >= 0 && bones_[static_cast<size_t>(parent)].lock()
                                     ? bones_[static_cast<size_t>(parent)].lock().get()
                                     : base;
            bone = &engine().createObject(sk->names[i], holder);
            bone->transform().setLocalPosition(sk->restPositions[i]);
            bone->transform().setLocalRotation(sk->restRotations[i]);
            bone->transform().setLocalScale(sk->restScales[i]);
        }
        bones_.push_back(bone->weak_from_this());
    }
}

std::vector<GameObject*> SkinnedMeshRenderer::bones() const {
    std::vector<GameObject*> out;
    for (auto& b : bones_) {
        auto o = b.lock();
        out.push_back(o && !o->destroyed() ? o.get() : nullptr);
    }
    return out;
}

std::vector<glm::mat4> SkinnedMeshRenderer::boneMatrices() const {
    std::vector<glm::mat4> out;
    const Skeleton* sk = skeleton();
    // The sizes differ when buildBones() found no skeleton or the mesh has since been swapped for
    // one with another bone count. An empty result then stands for no bending.
    if (!sk || bones_.size() != sk->size()) return out;
    const glm::mat4 toMesh = transform().worldToLocalMatrix();
    auto live = bones();
    out.reserve(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        // A lost bone stays at rest rather than folding the mesh into a point.
        if (!live[i]) {
            out.emplace_back(1.0f);
            continue;
        }
        // Read from right to left: mesh space at rest to bone space, bone space to world, world
        // back to this object's space. A bone still in its bind pose gives the identity, so its
        // vertices stay put.
        out.push_back(toMesh * live[i]->transform().localToWorldMatrix() * sk->inverseBindMatrices[i]);
    }
    return out;
}

void SkinnedMeshRenderer::FreezePose() {
    frozen_ = true;
    held_.clear();
    for (GameObject* b : bones()) {
        if (!b) {
            // A placeholder keeps `held_` aligned with the bone indices; lateUpdate() skips lost
            // bones and does not apply it.
            held_.push_back({glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f)});
            continue;
        }
        const Transform& t = b->transform();
        held_.push_back({t.localPosition(), t.localRotation(), t.localScale()});
    }
}

void SkinnedMeshRenderer::ReleasePose() {
    frozen_ = false;
    held_.clear();
}

// Clips move the bones before late updates; a frozen pose is put back after them.
void SkinnedMeshRenderer::lateUpdate() {
    if (!frozen_) return;
    auto live = bones();
    for (size_t i = 0; i < live.size() && i < held_.size(); ++i) {
        if (!live[i]) continue;
        Transform& t = live[i]->transform();
        t.setLocalPosition(held_[i].position);
        t.setLocalRotation(held_[i].rotation);
        t.setLocalScale(held_[i].scale);
    }
}

}  // namespace dusk
