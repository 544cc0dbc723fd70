/*
 * Hands out private copies of a renderer's materials on demand, and works out its world box and
 * visibility. Flag i of owned_ goes with slot i of sharedMaterials and says whether the slot
 * already holds such a copy. Both material() and materials() go through makeOwn, while setMaterial
 * clears the flag of the slot it fills.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"

namespace dusk {

void MeshRenderer::reflect(Reflector<MeshRenderer>& r) {
    r.field("materials", &MeshRenderer::sharedMaterials);
    r.field("castShadows", &MeshRenderer::castShadows);
    r.field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::makeOwn(size_t index) {
    // Slots added since the last call start as not owned.
    if (owned_.size() < sharedMaterials.size()) owned_.resize(sharedMaterials.size(), false);
    if (owned_[index]) return;
    auto& slot = sharedMaterials[index];
    // An empty slot gets a default material, so material() has something to dereference.
    auto copy = slot.asset ? std::make_shared<Material>(*slot.asset) : std::make_shared<Material>();
    slot.asset = std::move(copy);
    // The copy is no longer the shared material: written back under the shared name, a
    // dump or a saved level would show the shared look instead of this renderer's own.
    slot.name.clear();
    owned_[index] = true;
}

Material& MeshRenderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.emplace_back("", nullptr);
    makeOwn(0);
    return *sharedMaterials[0].asset;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    std::string n = m ? m->name : std::string();
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    sharedMaterials[0] = AssetRef<Material>(std::move(n), std::move(m));
    // The incoming material counts as shared, so the next material() call copies it.
    if (!owned_.empty()) owned_[0] = false;
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        makeOwn(i);
        out.push_back(sharedMaterials[i].asset);
    }
    return out;
}

bool MeshRenderer::isVisible() const {
    // Without a backend the first question enrols this renderer, and watch() culls it at once;
    // watched_ prevents enrolling it twice.
    if (!watched_)
        if (auto* rs = engine().findSystem<RenderSystem>(); rs && !rs->backend()) {
            watched_ = true;
            rs->watch(const_cast<MeshRenderer&>(*this));
        }
    return visible_;
}

Bounds MeshRenderer::worldBounds() const {
    const Transform& t = gameObject().transform();
    MeshFilter* f = gameObject().getComponent<MeshFilter>();
    if (!f || !f->sharedMesh()) return {t.position(), t.position()};
    const Bounds& b = f->sharedMesh()->bounds;
    // The box starts inside out, so the first corner sets both ends.
    Bounds out{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose max or min on x, y and z: i = 5 gives (max.x, min.y, max.z).
        glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        glm::vec3 w = t.transformPoint(corner);
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

}  // namespace dusk
