/*
 * Describes the mesh to the physics code; the ShapeDesc points at this component's own vectors, so
 * it must not outlive them.
 */
#include "engine/physics/mesh_collider.h"

namespace dusk {

void MeshCollider::reflect(Reflector<MeshCollider>& r) {
    reflectCollider(r);
    r.field("vertices", &MeshCollider::vertices);
    r.field("triangles", &MeshCollider::triangles);
}

ShapeDesc MeshCollider::shape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Mesh;
    s.center = center;
    s.vertices = &vertices;
    s.triangles = &triangles;
    return s;
}

}  // namespace dusk
