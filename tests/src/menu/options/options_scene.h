/*
 * Builds a complete options menu inside its own engine, so that a test can drive it frame by frame
 * and read back what reached the config file, the log and the engine. A test declares the scene,
 * writes a config file or sets up the screen if it needs to, and then calls build, which creates
 * and wires the objects and runs one frame. Calling open after that shows the tab, and from then
 * on control changes, Apply calls and step work on the public pointers. The readers at the end
 * look at the file and the log as they are at that moment.
 */
#pragma once
// A small options menu: "MENUMANAGER" with the config front-end (or "GAMEMANAGER" with the
// game manager and the key lookup), the options tab holding every control UIOptions fills,
// and a duplicate-key dialog with its Apply and Back buttons.
#include "src/config/config_action_manager.h"
#include "src/game/dravik_game_manager.h"
#include "src/input/input_manager.h"
#include "src/menu/ui_options.h"

#include "engine/core/core.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "tests/src/support/temp_data_dir.h"

#include <string>
#include <vector>

namespace options_test {

struct OptionsScene {
    // Members are constructed in this order and destroyed in reverse, so the data directory and
    // the log capture exist before the engine and outlast it.
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    // Null until build has run, and not deleted here. Of the three store pointers, front is set
    // for Store::Menu, manager and lookup for Store::Level, and with Store::None all stay null.
    UIOptions* options = nullptr;
    ConfigActionManager* front = nullptr;
    Dravik_GameManager* manager = nullptr;
    InputManager* lookup = nullptr;
    dusk::GameObject* tab = nullptr;
    dusk::GameObject* dialog = nullptr;

    enum class Store { Menu, Level, None };

    dusk::Dropdown* dropdown(dusk::GameObject& parent, const char* name, std::vector<std::string> texts) {
        auto* d = engine.createObject(name, &parent).addComponent<dusk::Dropdown>();
        for (auto& t : texts) d->options.push_back({t, {}});
        return d;
    }
    dusk::Slider* slider(dusk::GameObject& parent, const char* name, float min, float max, float value) {
        auto* s = engine.createObject(name, &parent).addComponent<dusk::Slider>();
        s->minValue = min;
        s->maxValue = max;
        s->setValueWithoutNotify(value);
        return s;
    }

    // Loading happens in the frame at the end, so a config file or a screen size that should count
    // has to be in place before the call.
    void build(Store store = Store::Menu, bool isMainMenu = true) {
        engine.beginConstruction();
        if (store == Store::Menu) {
            front = engine.createObject("MENUMANAGER").addComponent<ConfigActionManager>();
        } else if (store == Store::Level) {
            auto& gm = engine.createObject("GAMEMANAGER");
            manager = gm.addComponent<Dravik_GameManager>();
            lookup = gm.addComponent<InputManager>();
            manager->inputManager = lookup;
        }
        auto& root = engine.createObject("Options");
        options = root.addComponent<UIOptions>();
        options->isMainMenu = isMainMenu;
        tab = &engine.createObject("OptionsTab", &root);
        // The tab's first showing ends the load, so it stays hidden until a test asks for it.
        tab->setActive(false);
        auto& c = *tab;
        options->volumeSlider = slider(c, "Volume", 0, 1, 1);
        options->sensitivitySlider = slider(c, "Sensitivity", 1, 30, 15);
        options->resolution = dropdown(c, "Resolution", {});
        // "Custom" sits at index 3, which has to agree with UIOptions::kCustomQuality; the three
        // entries before it pair with the three presets.
        options->quality = dropdown(c, "Quality", {"Low", "Medium", "High", "Custom"});
        // The dropdown works in positions while the store holds sample counts: position 2, "4x",
        // is written as 4.
        options->antialiasing = dropdown(c, "Antialiasing", {"Off", "2x", "4x", "8x"});
        options->anisotropic = dropdown(c, "Anisotropic", {"Off", "Per texture", "Forced on"});
        options->textureQuality = dropdown(c, "Textures", {"Full", "Half", "Quarter", "Eighth"});
        options->blendWeight = dropdown(c, "BlendWeight", {"1", "2", "4"});
        options->vSync = dropdown(c, "VSync", {"Off", "1", "2"});
        options->shadowResolution = dropdown(c, "ShadowResolution", {"Low", "Medium", "High", "Very high"});
        options->shadowCascades = dropdown(c, "ShadowCascades", {"None", "Two", "Four"});
        options->shadowProjecion = dropdown(c, "ShadowProjection", {"Close", "Stable"});
        options->shadowDistance = slider(c, "ShadowDistance", 0, 150, 0);
        options->shadowDistance->wholeNumbers = true;
        options->fullscreen = engine.createObject("Fullscreen", &c).addComponent<dusk::Toggle>();
        options->fullscreen->setIsOnWithoutNotify(false);
        options->shadowDistanceText = engine.createObject("ShadowDistanceText", &c).addComponent<dusk::Text>();
        options->OptionsTab = tab;
        dialog = &engine.createObject("DuplicateControl", &root);
        // The text has to be the dialog's first child, because the dialog test reads the message
        // through child(0).
        engine.createObject("Message", dialog).addComponent<dusk::Text>();
        dialog->setActive(false);
        options->DuplicateControl = dialog;
        options->ApplyButton = engine.createObject("Apply", &root).addComponent<dusk::Button>();
        options->BackButton = engine.createObject("Back", &root).addComponent<dusk::Button>();
        options->qualityLevels = presets();
        engine.endConstruction();
        step();
    }

    // The engine's own three levels as presets.
    static std::vector<QualityLevels> presets() {
        using Q = QualityLevels;
        // The small numbers are enumerator values, not counts: cas 2 in "High" ends up as four
        // cascades. Only dist is taken as it is. The casts check nothing, so an argument must be a
        // valid enumerator.
        auto make = [](const char* name, int aa, int aniso, int tex, int bones, int vsync, int res, int cas, int dist) {
            Q q;
            q.QualityName = name;
            q.Antialiasing = static_cast<Q::antialiasing>(aa);
            q.Anisotropic = static_cast<Q::anisotropic>(aniso);
            q.TextureQuality = static_cast<Q::textureQuality>(tex);
            q.BlendWeight = static_cast<Q::blendWeight>(bones);
            q.VSync = static_cast<Q::vSync>(vsync);
            q.ShadowResolution = static_cast<Q::shadowResolution>(res);
            q.ShadowCascades = static_cast<Q::shadowCascades>(cas);
            q.ShadowProjecion = Q::shadowProjecion::StableFit;
            q.ShadowDistance = dist;
            return q;
        };
        return {make("Low", 0, 0, 1, 0, 0, 0, 0, 20), make("Medium", 1, 1, 0, 1, 1, 1, 1, 40),
                make("High", 2, 2, 0, 2, 1, 2, 2, 70)};
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
    // Shows the options tab, which ends the loading (the first changes are then behind us).
    void open() {
        tab->setActive(true);
        step(2);
    }
    dusk::QualitySettings& quality() { return engine.system<dusk::QualitySettings>(); }
    dusk::Screen& screen() { return engine.system<dusk::Screen>(); }
    std::string file() const { return data.readConfig("GameConfig"); }
    // Sections are ignored and the first line with the key wins. For Volume in "[Game]", newline,
    // Volume "0.5", the newline is at 6 and start has 8 characters, so at becomes 6 + 8 + 1 = 15,
    // the first digit; the next quote, at 18, ends the value "0.5".
    std::string stored(const std::string& key) const {
        const std::string text = file();
        const std::string start = key + " \"";
        auto at = text.find("\n" + start);
        if (at == std::string::npos) return "<none>";
        at += start.size() + 1;
        return text.substr(at, text.find('"', at) - at);
    }
    // Level and whole text must both match exactly, so a part of a message is not found.
    bool logged(dusk::LogLevel level, const std::string& text) const {
        for (auto& e : log.entries())
            if (e.level == level && e.text == text) return true;
        return false;
    }
};

}  // namespace options_test
