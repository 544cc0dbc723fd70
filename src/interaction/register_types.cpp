/*
 * Registers the interaction component types with the engine in a single call. A level file can
 * name one of these components only once its type is registered, so the call belongs before level
 * loading. A new component needs both its include and its own line here; defining the class does
 * not register it.
 */
#include "src/interaction/register_types.h"

#include "src/interaction/crosshair_reticle.h"
#include "src/interaction/drag_distance.h"
#include "src/interaction/drag_rigidbody.h"
#include "src/interaction/dynamic_object.h"
#include "src/interaction/dynamic_object_manager.h"
#include "src/interaction/examine_item.h"
#include "src/interaction/examine_manager.h"
#include "src/interaction/floating_item_info.h"
#include "src/interaction/interact_manager.h"
#include "src/interaction/lever_angle.h"
#include "src/interaction/ui_floating_item.h"

void registerGameInteractionTypes() {
    dusk::registerComponent<DynamicObject>();
    dusk::registerComponent<InteractManager>();
    dusk::registerComponent<CrosshairReticle>();
    dusk::registerComponent<DragDistance>();
    dusk::registerComponent<DragRigidbody>();
    dusk::registerComponent<DynamicObjectManager>();
    dusk::registerComponent<LeverAngle>();
    dusk::registerComponent<ExamineItem>();
    dusk::registerComponent<ExamineManager>();
    dusk::registerComponent<UIFloatingItem>();
    dusk::registerComponent<FloatingItemInfo>();
}
