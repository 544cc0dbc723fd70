/*
 * Puts one randomly picked material on the object's mesh when it starts; if the picked entry is
 * empty, the mesh keeps the material it has.
 */
#include "src/world/bullet_hole.h"

#include "engine/render/mesh_renderer.h"

void BulletHole::start() {
    auto* renderer = gameObject().getComponent<dusk::MeshRenderer>();
    if (!renderer || BulletHoles.empty()) return;  // no choice given: the mark keeps its own look
    const auto pick = static_cast<size_t>(engine().random().range(0, static_cast<int>(BulletHoles.size())));
    if (BulletHoles[pick].asset) renderer->setMaterial(BulletHoles[pick].asset);
}

void BulletHole::reflect(dusk::Reflector<BulletHole>& r) { r.field("BulletHoles", &BulletHole::BulletHoles); }
