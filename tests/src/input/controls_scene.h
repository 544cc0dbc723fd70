#pragma once
// A controls page: a manager object with the rebinding component, the rows of a few actions
// (each a label and a button whose label shows the key) and a stand-in for the options menu
// that records what the duplicate-key dialog was asked.
#include "src/input/controls_helper.h"
#include "src/input/input_controller.h"
#include "src/input/rebind_dialog.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/src/support/temp_data_dir.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace controls_test {
namespace {

class DialogStandIn : public dusk::Component, public RebindDialog {
    DUSK_COMPONENT(DialogStandIn)
public:
    std::vector<std::string> asked;
    // Gives no answer, so the question stays pending until the test itself calls Rewrite or
    // BackRewrite on the controller.
    void AskAboutDuplicate(const std::string& keyName) override { asked.push_back(keyName); }
};
void DialogStandIn::reflect(dusk::Reflector<DialogStandIn>&) {}

using Rows = std::vector<std::pair<std::string, std::string>>;  // action, default key text

// Order matters: the tests compare keysForDump() with a list in row order.
const Rows kRows = {{"Forward", "W"}, {"Use", "E"}, {"Flashlight", "F"}, {"Fire", "Mouse0"}};

struct ControlsScene {
    // Members are destroyed in reverse order, so the data folder and the log capture are there
    // before the engine and outlive it.
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    std::shared_ptr<dusk::ScriptedInput> keys = std::make_shared<dusk::ScriptedInput>();
    // These three are null until build() has run.
    InputController* controller = nullptr;
    ControlsHelper* helper = nullptr;
    DialogStandIn* dialog = nullptr;

    ControlsScene() { engine.input().addSource(keys); }

    // `listRows` fills the helper's list in the level, as the game's levels do.
    void build(const Rows& rows = kRows, bool listRows = true, bool setPlayerPrefs = true) {
        engine.beginConstruction();
        auto& manager = engine.createObject("MENUMANAGER");
        controller = manager.addComponent<InputController>();
        controller->SetPlayerPrefs = setPlayerPrefs;
        auto& page = engine.createObject("Rows");
        helper = page.addComponent<ControlsHelper>();
        for (auto& [action, key] : rows) {
            auto& row = engine.createObject(action, &page);
            // Creation order is relied on: the label becomes child 0 of the row and the button
            // child 1, which button() and label() look up by index.
            engine.createObject("Label", &row).addComponent<dusk::Text>()->text = action;
            auto& button = engine.createObject(action + "Button", &row);
            button.addComponent<dusk::Button>();
            engine.createObject("Label", &button).addComponent<dusk::Text>()->text = key;
            if (listRows) {
                InputItem item;
                item.Input = action;
                // Text that names no key code becomes None, so such a row has no default key.
                item.DefaultKey = dusk::keyCodeFromMemberName(key).value_or(dusk::KeyCode::None);
                item.InputButton = &button;
                helper->InputsList.push_back(item);
            }
        }
        controller->controlsHelper = helper;
        dialog = engine.createObject("Options").addComponent<DialogStandIn>();
        controller->Options = dialog;
        engine.endConstruction();
        step();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
    dusk::GameObject& row(const std::string& action) { return *engine.find("Rows")->findChild(action); }
    dusk::Button& button(const std::string& action) {
        return *row(action).child(1)->getComponent<dusk::Button>();
    }
    std::string label(const std::string& action) { return row(action).child(1)->child(0)->getComponent<dusk::Text>()->text; }
    // Clicks the action's button and runs that frame.
    void click(const std::string& action) {
        button(action).press();
        step();
    }
    void press(dusk::KeyCode k) {
        // The next frame number is the one step() is about to run; a tap set for the current frame
        // would come too late.
        keys->tap(engine.time().frameCount() + 1, k);
        step();
    }
    void pressTogether(std::initializer_list<dusk::KeyCode> list) {
        // All taps share one frame number, so the page sees them in the same frame.
        for (dusk::KeyCode k : list) keys->tap(engine.time().frameCount() + 1, k);
        step();
    }
    std::string file() const { return data.readConfig("GameConfig"); }
    bool logged(dusk::LogLevel level, const std::string& text) const {
        for (auto& e : log.entries())
            if (e.level == level && e.text == text) return true;
        return false;
    }
};

}  // namespace
}  // namespace controls_test
