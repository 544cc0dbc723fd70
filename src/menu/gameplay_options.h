#pragma once
// The options panel's rows for how the game plays: the field of view, "hold and drag" for the
// house's fittings and the rumble's strength. It shows what the "Game" section holds when
// the panel starts (or each choice's default) and writes the rows back when Apply is pressed.
// A choice the player never touched and the file never held stays unwritten, so its default
// (the level's own camera angle; one press on a touch screen) keeps following the game.
#include "engine/core/core.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

#include <optional>
#include <string>

class ConfigActionManager;
class Dravik_GameManager;

class GameplayOptions : public dusk::Component {
    DUSK_COMPONENT(GameplayOptions)
public:
    static constexpr float kDefaultFieldOfView = 60.0f;

    dusk::Ref<dusk::Slider> fieldOfViewSlider;
    dusk::Ref<dusk::Toggle> holdAndDragToggle;
    dusk::Ref<dusk::Slider> rumbleSlider;

    void start() override;

    // Bound to the panel's Apply, after the general settings.
    void ApplyGameplay();
    // Shows the stored choices again (or their defaults).
    void LoadGameplay();

private:
    void findStore();
    void write(const std::string& key, const std::string& value);

    dusk::Ref<ConfigActionManager> configActions_;
    dusk::Ref<Dravik_GameManager> gameManager_;
    // What each row showed when it was loaded, and whether the file held it.
    float shownFieldOfView_ = kDefaultFieldOfView, shownRumble_ = 1.0f;
    bool shownHoldAndDrag_ = true;
    bool storedFieldOfView_ = false, storedHoldAndDrag_ = false, storedRumble_ = false;
};
