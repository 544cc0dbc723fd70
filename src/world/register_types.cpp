/*
 * Hands the world components to the engine's type registry, one registerComponent call for each
 * type. The template is instantiated with the component class itself, which is why the headers are
 * included here.
 */
#include "src/world/register_types.h"

#include "src/world/animated_tiled_texture.h"
#include "src/world/animation_event.h"
#include "src/world/animation_play_event.h"
#include "src/world/animation_sound_events.h"
#include "src/world/audio_zone_trigger.h"
#include "src/world/bullet_hole.h"
#include "src/world/destroy_after.h"
#include "src/world/distance.h"
#include "src/world/electricity.h"
#include "src/world/interact_animation.h"
#include "src/world/jumpscare.h"
#include "src/world/jumpscare_effects.h"
#include "src/world/keypad.h"
#include "src/world/keypad_button.h"
#include "src/world/lamp.h"
#include "src/world/light_switch.h"
#include "src/world/lightoff.h"
#include "src/world/text_mesh.h"
#include "src/world/trigger_animation.h"
#include "src/world/trigger_event.h"
#include "src/world/wall_lamp.h"

// A new component in this folder needs both an include above and a line here before level files
// can name it. The order of this call against other registrations matters: a type registered later
// under the same name takes that name over, which the runner tests rely on for their own Lamp.
void registerGameWorldTypes() {
    dusk::registerComponent<TextMesh>();
    dusk::registerComponent<Keypad>();
    dusk::registerComponent<KeypadButton>();
    dusk::registerComponent<Electricity>();
    dusk::registerComponent<LightSwitch>();
    dusk::registerComponent<Lamp>();
    dusk::registerComponent<WallLamp>();
    dusk::registerComponent<lightoff>();
    dusk::registerComponent<AnimatedTiledTexture>();
    dusk::registerComponent<AnimationEvent>();
    dusk::registerComponent<AnimationPlayEvent>();
    dusk::registerComponent<AnimationSoundEvents>();
    dusk::registerComponent<AudioZoneTrigger>();
    dusk::registerComponent<BulletHole>();
    dusk::registerComponent<DestroyAfter>();
    dusk::registerComponent<Distance>();
    dusk::registerComponent<InteractAnimation>();
    dusk::registerComponent<Jumpscare>();
    dusk::registerComponent<JumpscareEffects>();
    dusk::registerComponent<TriggerAnimation>();
    dusk::registerComponent<TriggerEvent>();
}
