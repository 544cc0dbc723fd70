/*
 * Moves four group volumes and a captions switch between the "Game" section of a store, the option
 * controls and the running game. start picks the store, LoadSound fills the controls from it, and
 * ApplySound writes them back. Both end in applyToGame, which reads the controls and not the
 * store, so the controls are the state they share. A row without a control is neither loaded,
 * stored nor applied.
 */
#include "src/menu/sound_options.h"

#include "src/game/dravik_game_manager.h"
#include "src/game/sound_captions.h"
#include "src/menu/slider_value.h"

#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace {

// strtof stops at the first character it cannot use, so end separates a number from junk: " 0.5 "
// gives 0.5, "0.5x" gives nothing, and "1.7" is clamped to 1.
std::optional<float> parseVolume(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    char* end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end == ' ') ++end;
    // strtof also accepts "inf" and "nan". The clamp would turn the first into full volume and let
    // the second through.
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return std::clamp(v, 0.0f, 1.0f);
}

// Takes its own copy because it strips the spaces. Case is ignored, so " true " reads as on.
std::optional<bool> parseSwitch(std::string text) {
    std::erase(text, ' ');
    if (strcasecmp(text.c_str(), "True") == 0) return true;
    if (strcasecmp(text.c_str(), "False") == 0) return false;
    return std::nullopt;
}

void keepsDefault(const std::string& key, const std::string& text) {
    dusk::Debug::LogWarning("Options: \"Game\"/\"" + key + "\" cannot be read (\"" + text + "\"); it keeps its default");
}

}  // namespace

const char* SoundOptions::volumeKey(dusk::SoundGroup g) {
    switch (g) {
    case dusk::SoundGroup::Effects: return "EffectsVolume";
    case dusk::SoundGroup::Ambience: return "AmbienceVolume";
    case dusk::SoundGroup::Monster: return "MonsterVolume";
    case dusk::SoundGroup::Interface: return "InterfaceVolume";
    }
    return "EffectsVolume";
}

dusk::Slider* SoundOptions::sliderOf(dusk::SoundGroup g) const {
    switch (g) {
    case dusk::SoundGroup::Effects: return effectsSlider.get();
    case dusk::SoundGroup::Ambience: return ambienceSlider.get();
    case dusk::SoundGroup::Monster: return monsterSlider.get();
    case dusk::SoundGroup::Interface: return interfaceSlider.get();
    }
    return nullptr;
}

void SoundOptions::start() {
    // The same store the other options use: a level's game manager, or the menu's front-end.
    dusk::GameObject* manager = engine().find("GAMEMANAGER");
    if (!manager) manager = engine().find("MENUMANAGER");
    if (manager) {
        // At most one of the two is set here, and the front-end's store comes first.
        if (auto* front = manager->getComponent<ConfigActionManager>()) configActions = front;
        else if (auto* gm = manager->getComponent<Dravik_GameManager>()) gameManager = gm;
    }
    LoadSound();
}

std::optional<std::string> SoundOptions::read(const std::string& key) const {
    // The key is looked up before it is read, so an absent one gives nullopt, which LoadSound
    // passes over without a warning.
    if (configActions && configActions->ContainsSectionKey("Game", key)) return configActions->Deserialize("Game", key);
    if (gameManager && gameManager->ContainsSectionKey("Game", key)) return gameManager->Deserialize("Game", key);
    return std::nullopt;
}

void SoundOptions::write(const std::string& key, const std::string& value) {
    if (configActions) configActions->Serialize("Game", key, value);
    else if (gameManager) gameManager->Serialize("Game", key, value);
}

void SoundOptions::LoadSound() {
    for (dusk::SoundGroup g : dusk::kSoundGroups) {
        dusk::Slider* slider = sliderOf(g);
        if (!slider) continue;
        std::optional<std::string> text = read(volumeKey(g));
        if (!text) continue;
        if (std::optional<float> v = parseVolume(*text)) slider->setValue(*v);
        else keepsDefault(volumeKey(g), *text);
    }
    if (captionsToggle)
        if (std::optional<std::string> text = read(kCaptionsKey)) {
            if (std::optional<bool> on = parseSwitch(*text)) captionsToggle->setIsOn(*on);
            else keepsDefault(kCaptionsKey, *text);
        }
    // Runs even when nothing was stored, so that the values the controls already hold reach the
    // game.
    applyToGame();
}

void SoundOptions::ApplySound() {
    for (dusk::SoundGroup g : dusk::kSoundGroups)
        if (dusk::Slider* slider = sliderOf(g)) write(volumeKey(g), SliderValue::DecimalText(slider->value()));
    // These are the two words parseSwitch accepts when the setting is loaded again.
    if (captionsToggle) write(kCaptionsKey, captionsToggle->isOn() ? "True" : "False");
    applyToGame();
}

void SoundOptions::applyToGame() const {
    auto& audio = engine().system<dusk::AudioSystem>();
    for (dusk::SoundGroup g : dusk::kSoundGroups)
        if (dusk::Slider* slider = sliderOf(g)) audio.setGroupVolume(g, slider->value());
    if (!captionsToggle) return;
    for (SoundCaptions* captions : engine().findObjectsOfType<SoundCaptions>(true))
        captions->captionsOn = captionsToggle->isOn();
}

void SoundOptions::reflect(dusk::Reflector<SoundOptions>& r) {
    r.field("effectsSlider", &SoundOptions::effectsSlider);
    r.field("ambienceSlider", &SoundOptions::ambienceSlider);
    r.field("monsterSlider", &SoundOptions::monsterSlider);
    r.field("interfaceSlider", &SoundOptions::interfaceSlider);
    r.field("captionsToggle", &SoundOptions::captionsToggle);
    r.field("configActions", &SoundOptions::configActions);
    r.field("gameManager", &SoundOptions::gameManager);
    r.method("ApplySound", &SoundOptions::ApplySound);
    r.method("LoadSound", &SoundOptions::LoadSound);
}
