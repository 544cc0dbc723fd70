/*
 * Makes the UI component types known to the engine in one call, each through registerComponent
 * with its class.
 */
#include "engine/ui/register_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"

namespace dusk {

void registerUiTypes() {
    registerComponent<Canvas>();
    registerComponent<RectTransform>();
    registerComponent<CanvasGroup>();
    // Graphic and Selectable are bases that Image and Dropdown name in their reflect functions,
    // yet they are also registered as components in their own right.
    registerComponent<Graphic>();
    registerComponent<Text>();
    registerComponent<Image>();
    registerComponent<Selectable>();
    registerComponent<Button>();
    registerComponent<Slider>();
    registerComponent<Toggle>();
    registerComponent<Dropdown>();
    registerComponent<EventTrigger>();
    registerComponent<VerticalLayoutGroup>();
}

}  // namespace dusk
