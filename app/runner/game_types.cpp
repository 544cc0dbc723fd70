/*
 * Holds the two places where the runner has to know the game's own types: the list that makes
 * component types known to level files, and the lookup of objects that come into being on first
 * use.
 */
#include "app/runner/game_types.h"

// Every engine module and game subsystem registers its components for level files here.
#include "engine/physics/register_types.h"
#include "engine/nav/register_types.h"
#include "engine/anim/register_types.h"
#include "engine/audio/register_types.h"
#include "engine/render/register_types.h"
#include "engine/ui/register_types.h"
#include "src/game/register_types.h"
#include "src/menu/register_types.h"
#include "src/platform/register_types.h"
#include "src/player/health_register_types.h"
#include "src/player/register_types.h"
#include "src/interaction/register_types.h"
#include "src/inventory/register_types.h"
#include "src/world/register_types.h"
#include "src/ai/register_types.h"
#include "src/menu/options_register_types.h"
#include "src/platform/android_tool.h"
#include "src/weapons/register_types.h"

namespace dusk {

void registerAllTypes() {
    // Each run calls this, so the flag makes later runs in the same process return at once.
    static bool done = false;
    if (done) return;
    done = true;
    registerPhysicsTypes();
    registerNavTypes();
    registerAnimTypes();
    registerAudioTypes();
    registerRenderTypes();
    registerUiTypes();
    registerGameSpineTypes();
    registerGamePlatformTypes();
    registerHealthTypes();
    registerGamePlayerTypes();
    registerGameInventoryTypes();
    registerGameInteractionTypes();
    registerGameWorldTypes();
    registerGameAiTypes();
    registerGameMenuTypes();
    registerGameOptionsTypes();
    registerGameWeaponTypes();
}

GameObject* makeObjectOnFirstUse(Engine& engine, std::string_view path) {
    // The path must equal objName exactly. Run::call asks here only after findByPath found
    // nothing; dumps do not ask, so they do not create the object.
    if (path == ::AndroidTool::objName) return &::AndroidTool::single(engine).gameObject();
    return nullptr;
}

}  // namespace dusk
