#pragma once

namespace dusk {

// Registers the UI components by name: Canvas, RectTransform, CanvasGroup, Graphic, Text,
// Image, Selectable, Button, Slider, Toggle, Dropdown, EventTrigger, VerticalLayoutGroup.
void registerUiTypes();

}  // namespace dusk
