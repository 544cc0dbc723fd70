/*
 * Exposes the bake settings to the reflector by name, together with a Rebake method that hands the
 * component's current values to the NavMesh system for a fresh bake.
 */
#include "engine/nav/nav_mesh_settings.h"

#include "engine/nav/nav_mesh.h"

namespace dusk {

void NavMeshSettings::reflect(Reflector<NavMeshSettings>& r) {
    r.field("agentRadius", &NavMeshSettings::agentRadius);
    r.field("agentHeight", &NavMeshSettings::agentHeight);
    r.field("maxClimb", &NavMeshSettings::maxClimb);
    r.field("maxSlope", &NavMeshSettings::maxSlope);
    r.field("cellSize", &NavMeshSettings::cellSize);
    r.method("Rebake", &NavMeshSettings::Rebake);
}

void NavMeshSettings::Rebake() { engine().system<NavMesh>().bake(settings()); }

}  // namespace dusk
