/*
 * Moves three settings between the config store and the panel's rows. At start it finds the store,
 * then LoadGameplay fills the rows and notes for each what it showed and whether the file had it.
 * ApplyGameplay uses those notes to decide which rows to write, then calls Refresh once after all
 * the writes. A row that is not set is skipped.
 */
#include "src/menu/gameplay_options.h"

#include "src/config/config_action_manager.h"
#include "src/config/game_settings.h"
#include "src/game/dravik_game_manager.h"
#include "src/menu/slider_value.h"
#include "src/player/controller_rumble.h"
#include "src/player/field_of_view_setting.h"

#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace cfg = Kelvane::Configuration;

void GameplayOptions::reflect(dusk::Reflector<GameplayOptions>& r) {
    r.field("fieldOfViewSlider", &GameplayOptions::fieldOfViewSlider);
    r.field("holdAndDragToggle", &GameplayOptions::holdAndDragToggle);
    r.field("rumbleSlider", &GameplayOptions::rumbleSlider);
    r.method("ApplyGameplay", &GameplayOptions::ApplyGameplay);
    r.method("LoadGameplay", &GameplayOptions::LoadGameplay);
}

// The level's game manager, or the menu's config front-end, as the rest of the panel uses.
void GameplayOptions::findStore() {
    dusk::GameObject* manager = engine().find("GAMEMANAGER");
    if (!manager) manager = engine().find("MENUMANAGER");
    if (!manager) return;
    // The config front-end wins when the object has both; write and ApplyGameplay test the two in
    // the same order.
    if (auto* front = manager->getComponent<ConfigActionManager>()) configActions_ = front;
    else gameManager_ = manager->getComponent<Dravik_GameManager>();
}

void GameplayOptions::start() {
    findStore();
    LoadGameplay();
}

void GameplayOptions::LoadGameplay() {
    const auto fov = cfg::ReadGameNumber(cfg::GameKeys::FieldOfView);
    const auto hold = cfg::ReadGameSwitch(cfg::GameKeys::HoldAndDrag);
    const auto rumble = cfg::ReadGameNumber(cfg::GameKeys::RumbleStrength);
    storedFieldOfView_ = fov.has_value();
    storedHoldAndDrag_ = hold.has_value();
    storedRumble_ = rumble.has_value();
    // In a level the default is its camera's own angle; the menu has none and shows the usual.
    float levelView = kDefaultFieldOfView;
    // With no setting to ask, the default of 60 stays.
    if (auto* setting = FieldOfViewSetting::Of(dusk::Camera::main(engine()))) levelView = setting->levelFieldOfView;
    if (fieldOfViewSlider) {
        fieldOfViewSlider->setValue(fov.value_or(levelView));
        // Read back from the slider, so that any adjustment it makes to the number is not taken
        // for a player's change.
        shownFieldOfView_ = fieldOfViewSlider->value();
    }
    if (holdAndDragToggle) {
        // Nothing stored means hold and drag is on, except on a touch screen.
        holdAndDragToggle->setIsOn(hold.value_or(!engine().system<dusk::Screen>().touchScreen()));
        shownHoldAndDrag_ = holdAndDragToggle->isOn();
    }
    if (rumbleSlider) {
        rumbleSlider->setValue(rumble.value_or(ControllerRumble::kDefaultStrength));
        shownRumble_ = rumbleSlider->value();
    }
}

void GameplayOptions::write(const std::string& key, const std::string& value) {
    // With neither store found, the value is dropped.
    if (configActions_) configActions_->Serialize(std::string(cfg::kGameSection), key, value);
    else if (gameManager_) gameManager_->Serialize(std::string(cfg::kGameSection), key, value);
}

void GameplayOptions::ApplyGameplay() {
    // With nothing stored and 60 shown, leaving the row at 60 writes nothing, while 75 is written.
    // From then on the stored flag is set, so a return to 60 is written too instead of leaving 75
    // in the file.
    if (fieldOfViewSlider && (storedFieldOfView_ || fieldOfViewSlider->value() != shownFieldOfView_)) {
        write(std::string(cfg::GameKeys::FieldOfView), SliderValue::DecimalText(fieldOfViewSlider->value()));
        storedFieldOfView_ = true;
    }
    if (holdAndDragToggle && (storedHoldAndDrag_ || holdAndDragToggle->isOn() != shownHoldAndDrag_)) {
        write(std::string(cfg::GameKeys::HoldAndDrag), cfg::SwitchText(holdAndDragToggle->isOn()));
        storedHoldAndDrag_ = true;
    }
    if (rumbleSlider && (storedRumble_ || rumbleSlider->value() != shownRumble_)) {
        write(std::string(cfg::GameKeys::RumbleStrength), SliderValue::DecimalText(rumbleSlider->value()));
        storedRumble_ = true;
    }
    // The level's readers take the new values in the refresh window.
    if (configActions_) configActions_->Refresh();
    else if (gameManager_) gameManager_->Refresh();
}
