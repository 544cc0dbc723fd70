/*
 * Lists the filter's mesh reference for reflection, under the key "mesh".
 */
#include "engine/render/mesh_filter.h"

namespace dusk {

void MeshFilter::reflect(Reflector<MeshFilter>& r) { r.field("mesh", &MeshFilter::mesh); }

}  // namespace dusk
