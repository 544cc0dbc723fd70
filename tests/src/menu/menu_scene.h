#pragma once
// An engine with a fresh data folder for the menu's components, made in code.
#include "tests/src/support/temp_data_dir.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>

namespace menu_test {

struct MenuScene : ::testing::Test {
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    std::shared_ptr<dusk::ScriptedInput> keys = std::make_shared<dusk::ScriptedInput>();

    MenuScene() { engine.input().addSource(keys); }

    dusk::PreferenceStore& prefs() { return engine.system<dusk::PreferenceStore>(); }
    // A root made inactive, so its components awake only once their fields are set.
    dusk::GameObject& make(const std::string& name, dusk::GameObject* parent = nullptr) {
        dusk::GameObject& o = engine.createObject(name, parent);
        if (!parent) o.setActive(false);
        return o;
    }
    // A key pressed for one frame, and the frame after it.
    void tap(dusk::KeyCode k) {
        keys->tap(engine.time().frameCount() + 1, k);
        frames(2);
    }
    size_t loggedCount(std::string_view part) const {
        size_t n = 0;
        for (auto& t : log.texts()) n += t.find(part) != std::string::npos;
        return n;
    }
    bool logged(std::string_view part) const { return loggedCount(part) > 0; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(0.02);
    }
};

}  // namespace menu_test
