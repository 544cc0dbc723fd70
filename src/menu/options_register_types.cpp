/*
 * Registers the options menu's component types with the engine, one call per type.
 */
#include "src/menu/options_register_types.h"

#include "src/menu/closes_with.h"
#include "src/menu/gameplay_options.h"
#include "src/menu/language_options.h"
#include "src/menu/option_stepper.h"
#include "src/menu/quality_levels.h"
#include "src/menu/slider_value.h"
#include "src/menu/sound_options.h"
#include "src/menu/ui_options.h"

// QualityLevels has no line here because it is a DUSK_STRUCT, not a component. A new options
// component needs both its include and its line.
void registerGameOptionsTypes() {
    dusk::registerComponent<UIOptions>();
    dusk::registerComponent<GameplayOptions>();
    dusk::registerComponent<SliderValue>();
    dusk::registerComponent<OptionStepper>();
    dusk::registerComponent<SliderFill>();
    dusk::registerComponent<ClosesWith>();
    dusk::registerComponent<LanguageOptions>();
    dusk::registerComponent<SoundOptions>();
}
