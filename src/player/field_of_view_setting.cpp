#include "src/player/field_of_view_setting.h"

#include "src/config/game_settings.h"
#include "src/game/dravik_game_manager.h"

#include <algorithm>

namespace cfg = Kelvane::Configuration;

void FieldOfViewSetting::reflect(dusk::Reflector<FieldOfViewSetting>& r) {
    r.field("camera", &FieldOfViewSetting::camera);
    r.field("levelFieldOfView", &FieldOfViewSetting::levelFieldOfView);
    r.field("fieldOfView", &FieldOfViewSetting::fieldOfView);
    r.method("SetFieldOfView", &FieldOfViewSetting::SetFieldOfView);
    r.method("ReadSetting", &FieldOfViewSetting::ReadSetting);
    r.method("Scale", &FieldOfViewSetting::Scale);
}

// Before any start: whoever remembers the camera's angle when it starts (the gun's aim)
// finds the level's angle here rather than an already widened one.
void FieldOfViewSetting::awake() {
    if (!camera) camera = getComponent<dusk::Camera>();
    if (camera && camera->fieldOfView > 0.0f) levelFieldOfView = camera->fieldOfView;
    fieldOfView = levelFieldOfView;
}

// The game manager sets the config store up in its own start, which comes first in a level.
void FieldOfViewSetting::start() {
    if (dusk::GameObject* gm = engine().find("GAMEMANAGER")) gameManager_ = gm->getComponent<Dravik_GameManager>();
    ReadSetting();
}

// The options' Apply opens the game manager's refresh window; a second Apply inside it is
// read as well.
void FieldOfViewSetting::update() {
    if (gameManager_ && gameManager_->GetRefreshStatus()) ReadSetting();
}

void FieldOfViewSetting::ReadSetting() {
    if (auto chosen = cfg::ReadGameNumber(cfg::GameKeys::FieldOfView)) SetFieldOfView(*chosen);
    else SetFieldOfView(levelFieldOfView);
}

void FieldOfViewSetting::SetFieldOfView(float degrees) {
    // The level's own angle may lie outside the player's range; a choice may not.
    const float next = degrees == levelFieldOfView ? degrees : std::clamp(degrees, kNarrowest, kWidest);
    const float before = fieldOfView;
    fieldOfView = next;
    if (camera && before > 0.0f) camera->fieldOfView *= next / before;
}

float FieldOfViewSetting::Scale() const {
    return levelFieldOfView > 0.0f ? fieldOfView / levelFieldOfView : 1.0f;
}

FieldOfViewSetting* FieldOfViewSetting::Of(const dusk::Camera* camera) {
    return camera ? camera->gameObject().getComponent<FieldOfViewSetting>() : nullptr;
}
