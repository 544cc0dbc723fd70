#include "src/world/register_types.h"

#include "src/world/electricity.h"
#include "src/world/keypad.h"
#include "src/world/keypad_button.h"
#include "src/world/lamp.h"
#include "src/world/light_switch.h"
#include "src/world/lightoff.h"
#include "src/world/text_mesh.h"
#include "src/world/wall_lamp.h"

void registerGameWorldTypes() {
    dusk::registerComponent<TextMesh>();
    dusk::registerComponent<Keypad>();
    dusk::registerComponent<KeypadButton>();
    dusk::registerComponent<Electricity>();
    dusk::registerComponent<LightSwitch>();
    dusk::registerComponent<Lamp>();
    dusk::registerComponent<WallLamp>();
    dusk::registerComponent<lightoff>();
}
