#include "src/menu/options_register_types.h"

#include "src/menu/quality_levels.h"
#include "src/menu/slider_value.h"
#include "src/menu/ui_options.h"

void registerGameOptionsTypes() {
    dusk::registerComponent<UIOptions>();
    dusk::registerComponent<SliderValue>();
}
