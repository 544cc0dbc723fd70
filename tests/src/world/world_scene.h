/*
 * Builds a furnished scene in the constructor, after which a test adds the props it needs through
 * addKeypad and addLight. Key presses go straight to the button components, and a frame runs after
 * each one. Results are read back from the listener counters, the audio system's voices, the log
 * and material colours. addKeypad has to run before key, type or displayColor, because they follow
 * pointers that are null until then.
 */
#pragma once
// A level for the house's puzzles and props: the HUD's game manager (for hints), a keypad
// panel with its display, two indicator lights and buttons 0-11, and helpers for lights
// hanging from fittings.
#include "src/world/keypad.h"
#include "src/world/keypad_button.h"
#include "src/world/text_mesh.h"
#include "tests/src/support/hud_scene.h"

#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

#include <array>
#include <memory>
#include <string>

namespace world_test {
namespace {

inline dusk::AssetRef<dusk::AudioClip> tone(const std::string& name, float seconds = 0.2f) {
    return dusk::AssetRef<dusk::AudioClip>(name, dusk::AudioClip::tone(name, seconds, 440));
}

inline dusk::AssetRef<dusk::Material> material(const std::string& name) {
    auto m = std::make_shared<dusk::Material>();
    m->name = name;
    return dusk::AssetRef<dusk::Material>(name, m);
}

// Compares for exact white, so a half-dimmed fitting is neither lit nor dark. The fitting must
// have a MeshRenderer, as the pointer is used unchecked.
inline bool lit(dusk::GameObject* fitting) {
    auto* r = fitting->getComponent<dusk::MeshRenderer>();
    return r->material().getColor("_EmissionColor") == dusk::Color::white();
}
inline bool dark(dusk::GameObject* fitting) {
    auto* r = fitting->getComponent<dusk::MeshRenderer>();
    return r->material().getColor("_EmissionColor") == dusk::Color::black();
}

inline void setEmissionColor(dusk::GameObject* fitting, const dusk::Color& c) {
    fitting->getComponent<dusk::MeshRenderer>()->material().setColor("_EmissionColor", c);
}

struct WorldScene : spine_test::HudScene {
    Keypad* keypad = nullptr;
    TextMesh* display = nullptr;
    dusk::MeshRenderer *red = nullptr, *green = nullptr;
    // The index equals the button's number, so buttons[7] has number 7.
    std::array<KeypadButton*, 12> buttons{};
    dusk::AssetRef<dusk::Material> redOn = material("LedRedOn"), greenOn = material("LedGreenOn"),
                                   off = material("LedOff");
    // Running totals raised by the listeners set in addKeypad. Nothing here resets them, so a
    // second keypad would add to the same counts.
    int granted = 0, denied = 0;

    WorldScene() {
        // Has to come before the camera lookups, whose results are dereferenced without a null
        // check.
        furnish();
        // The keypad's sounds go to the listener: give the player's camera a real camera.
        engine.findWithTag("MainCamera")->addComponent<dusk::Camera>();
        engine.findWithTag("MainCamera")->transform().setPosition({0, 1.6f, 0});
    }

    Keypad& addKeypad(int code) {
        auto& panel = engine.createObject("Keypad");
        // The panel stays inactive while its fields, lights and buttons are wired, and is switched
        // on only when they are all in place.
        panel.setActive(false);
        panel.transform().setPosition({20, 1, 20});
        keypad = panel.addComponent<Keypad>();
        keypad->AccessCode = code;
        auto& screen = engine.createObject("Display", &panel);
        display = screen.addComponent<TextMesh>();
        screen.addComponent<dusk::MeshRenderer>();
        red = engine.createObject("LedRed", &panel).addComponent<dusk::MeshRenderer>();
        green = engine.createObject("LedGreen", &panel).addComponent<dusk::MeshRenderer>();
        // The starting look is red on and green off.
        red->setMaterial(redOn.asset);
        green->setMaterial(off.asset);
        keypad->AccessCodeText = display;
        keypad->LedRed = red;
        keypad->LedGreen = green;
        keypad->LedRedOn = redOn;
        keypad->LedGreenOn = greenOn;
        keypad->LedOff = off;
        keypad->enterCode = tone("click", 0.1f);
        keypad->accessGranted = tone("granted");
        keypad->accessDenied = tone("denied");
        // The listeners capture this scene by pointer, so it must still exist whenever the keypad
        // raises either event.
        keypad->OnAccessGranted.addListener([this] { ++granted; });
        keypad->OnAccessDenied.addListener([this] { ++denied; });
        for (int n = 0; n < 12; ++n) {
            auto& b = engine.createObject("Button" + std::to_string(n), &panel);
            buttons[n] = b.addComponent<KeypadButton>();
            buttons[n]->number = n;
        }
        panel.setActive(true);
        step();
        return *keypad;
    }

    // Presses one key the way the use message arrives and runs the frame; returns how many
    // sounds the press started.
    size_t key(int k) {
        // The count is taken again before step(), so sounds that begin during the frame are left
        // out: 3 voices before and 5 after the press gives 2. k must be 0 to 11, since the array
        // index is unchecked.
        size_t before = sounds();
        buttons[k]->UseObject();
        size_t started = sounds() - before;
        step();
        return started;
    }
    void type(std::initializer_list<int> keys) {
        // Each key gets its own frame, so {1, 2, 3} runs three; the sound counts are dropped.
        for (int k : keys) key(k);
    }

    // A light hanging from a fitting whose mesh shows its state.
    dusk::Light& addLight(const std::string& name, bool on) {
        auto& fitting = engine.createObject(name);
        fitting.addComponent<dusk::MeshRenderer>();
        auto& bulb = engine.createObject("Bulb", &fitting);
        auto* light = bulb.addComponent<dusk::Light>();
        // Sets only the light. The fitting's emission colour is left alone, so a test that needs
        // the two to agree sets it with setEmissionColor.
        light->setEnabled(on);
        return *light;
    }

    bool warningLogged(const std::string& text) const {
        // The whole text must match, not just a part of it.
        for (auto& e : log.entries())
            if (e.level == dusk::LogLevel::Warning && e.text == text) return true;
        return false;
    }
    size_t sounds() { return engine.system<dusk::AudioSystem>().voices().size(); }
    // Needs at least one voice, because back() on an empty list is undefined.
    glm::vec3 lastSoundAt() { return engine.system<dusk::AudioSystem>().voices().back().params.position; }
    float lastSoundGain() { return engine.system<dusk::AudioSystem>().voices().back().params.gain; }
    std::string displayColor() {
        auto c = display->gameObject().getComponent<dusk::MeshRenderer>()->material().color();
        if (c == dusk::Color::white()) return "white";
        if (c == dusk::Color::green()) return "green";
        if (c == dusk::Color::red()) return "red";
        return "other";
    }
};

}  // namespace
}  // namespace world_test
