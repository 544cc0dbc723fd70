#pragma once

namespace dusk {

// Makes the path-finding components known by name to level files and the inspector.
void registerNavTypes();

}  // namespace dusk
