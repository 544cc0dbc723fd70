/*
 * Registers the player's component classes with the engine, one registerComponent call per class.
 * The template is instantiated with each class here, which is why each component's header is
 * included above. A new player component needs both its include and its own call in this list.
 */
#include "src/player/register_types.h"

#include "src/player/breath_anim.h"
#include "src/player/controller_rumble.h"
#include "src/player/delay_effect.h"
#include "src/player/field_of_view_setting.h"
#include "src/player/footsteps.h"
#include "src/player/mouse_look.h"
#include "src/player/player_controller.h"
#include "src/player/player_functions.h"
#include "src/player/stabilize_kickback.h"
#include "src/player/zoom_effect.h"

void registerGamePlayerTypes() {
    dusk::registerComponent<PlayerController>();
    dusk::registerComponent<MouseLook>();
    dusk::registerComponent<PlayerFunctions>();
    dusk::registerComponent<ZoomEffect>();
    dusk::registerComponent<FieldOfViewSetting>();
    dusk::registerComponent<ControllerRumble>();
    dusk::registerComponent<DelayEffect>();
    dusk::registerComponent<StabilizeKickback>();
    dusk::registerComponent<BreathAnim>();
    dusk::registerComponent<Footsteps>();
}
