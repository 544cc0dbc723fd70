/*
 * Writes a lit state into a material's emission colour; the object version passes on its mesh
 * renderer, and both versions ignore null.
 */
#include "src/world/emission.h"

#include "engine/core/core.h"
#include "engine/render/mesh_renderer.h"

void setEmission(dusk::MeshRenderer* renderer, bool lit) {
    if (!renderer) return;
    const float v = lit ? 1.0f : 0.0f;
    renderer->material().setColor("_EmissionColor", dusk::Color(v, v, v, 1.0f));
}

void setEmission(dusk::GameObject* object, bool lit) {
    if (object) setEmission(object->getComponent<dusk::MeshRenderer>(), lit);
}
