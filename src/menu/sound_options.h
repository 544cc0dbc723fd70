#pragma once
// The sound rows of the options: a volume for each group of sounds (effects, ambience, the
// monster, the interface; "Volume" stays the master over them all) and the captions switch.
// Kept in the config's "Game" section beside "Volume"; a key that is missing leaves its
// default (full volume, captions off). At start it shows and applies what is stored, so the
// settings hold from a level's first frame; Apply stores the controls and applies them.
#include "src/config/config_action_manager.h"

#include "engine/audio/sound_group.h"
#include "engine/core/core.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

#include <optional>
#include <string>

class Dravik_GameManager;

class SoundOptions : public dusk::Component {
    DUSK_COMPONENT(SoundOptions)
public:
    dusk::Ref<dusk::Slider> effectsSlider, ambienceSlider, monsterSlider, interfaceSlider;
    dusk::Ref<dusk::Toggle> captionsToggle;

    // ---- found when the component starts
    dusk::Ref<ConfigActionManager> configActions;
    dusk::Ref<Dravik_GameManager> gameManager;

    void start() override;
    void ApplySound();   // bound to the Apply buttons
    void LoadSound();    // reads the stored settings into the controls and applies them

    static const char* volumeKey(dusk::SoundGroup g);
    static constexpr const char* kCaptionsKey = "Captions";

private:
    dusk::Slider* sliderOf(dusk::SoundGroup g) const;
    void applyToGame() const;
    std::optional<std::string> read(const std::string& key) const;
    void write(const std::string& key, const std::string& value);
};
