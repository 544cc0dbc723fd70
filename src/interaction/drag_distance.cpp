/*
 * Registers the fixed carrying distance under the name levels use.
 */
#include "src/interaction/drag_distance.h"

void DragDistance::reflect(dusk::Reflector<DragDistance>& r) { r.field("dragDistance", &DragDistance::dragDistance); }
