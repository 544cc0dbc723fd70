#pragma once

namespace dusk {

// Makes the physics components known by name to level files and the inspector.
void registerPhysicsTypes();

}  // namespace dusk
