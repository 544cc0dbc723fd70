/*
 * Reads the stored rumble strength and passes it to the engine's rumble, at start and again
 * whenever update() sees the game manager report a refresh.
 */
#include "src/player/controller_rumble.h"

#include "src/config/game_settings.h"
#include "src/game/dravik_game_manager.h"

#include "engine/platform/rumble.h"

#include <algorithm>

namespace cfg = Kelvane::Configuration;

void ControllerRumble::reflect(dusk::Reflector<ControllerRumble>& r) {
    r.field("strength", &ControllerRumble::strength);
    r.method("ReadSetting", &ControllerRumble::ReadSetting);
}

void ControllerRumble::start() {
    if (dusk::GameObject* gm = engine().find("GAMEMANAGER")) gameManager_ = gm->getComponent<Dravik_GameManager>();
    ReadSetting();
}

void ControllerRumble::update() {
    if (gameManager_ && gameManager_->GetRefreshStatus()) ReadSetting();
}

void ControllerRumble::ReadSetting() {
    // The default is filled in before the clamp: a missing key gives 1, a stored 1.7 also gives 1.
    strength = std::clamp(cfg::ReadGameNumber(cfg::GameKeys::RumbleStrength).value_or(kDefaultStrength), 0.0f, 1.0f);
    engine().system<dusk::Rumble>().setStrength(strength);
}
