/*
 * Registers the settings and agent components; it does no other navigation setup.
 */
#include "engine/nav/register_types.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_settings.h"

namespace dusk {

void registerNavTypes() {
    registerComponent<NavMeshSettings>();
    registerComponent<NavMeshAgent>();
}

}  // namespace dusk
