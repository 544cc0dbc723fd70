#include "app/runner/game_types.h"

// Each engine module and the game's logic add their types here as they are linked in.
#ifdef DUSK_WITH_PHYSICS
#include "engine/physics/register_types.h"
#endif
#ifdef DUSK_WITH_NAV
#include "engine/nav/register_types.h"
#endif
#ifdef DUSK_WITH_ANIM
#include "engine/anim/register_types.h"
#endif
#ifdef DUSK_WITH_AUDIO
#include "engine/audio/register_types.h"
#endif
#ifdef DUSK_WITH_RENDER
#include "engine/render/register_types.h"
#endif
#ifdef DUSK_WITH_UI
#include "engine/ui/register_types.h"
#endif
#include "src/game/register_types.h"
#include "src/platform/register_types.h"
#include "src/player/health_register_types.h"
#include "src/player/register_types.h"

namespace dusk {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
#ifdef DUSK_WITH_PHYSICS
    registerPhysicsTypes();
#endif
#ifdef DUSK_WITH_NAV
    registerNavTypes();
#endif
#ifdef DUSK_WITH_ANIM
    registerAnimTypes();
#endif
#ifdef DUSK_WITH_AUDIO
    registerAudioTypes();
#endif
#ifdef DUSK_WITH_RENDER
    registerRenderTypes();
#endif
#ifdef DUSK_WITH_UI
    registerUiTypes();
#endif
    registerGameSpineTypes();
    registerGamePlatformTypes();
    registerHealthTypes();
    registerGamePlayerTypes();
}

}  // namespace dusk
