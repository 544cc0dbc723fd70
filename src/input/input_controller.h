#pragma once
// The controls page: every bindable action with its key. When there is no config file it
// writes the default bindings (the "Input" section first, which the key lookup needs); when
// there is one it shows the stored keys. A click on an action's button waits for the next
// key or gamepad button and binds it; a key that another action holds opens the options
// menu's duplicate-key dialog, whose answer overwrites (the other action becomes "None")
// or keeps the old binding.
#include "src/config/config_manager.h"
#include "src/config/parse_primitives.h"
#include "src/input/controls_helper.h"

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class InputController : public dusk::Component {
    DUSK_COMPONENT(InputController)
public:
    // ---- set in the level
    std::string ConfigName = "GameConfig";
    bool showDebug = false;
    bool UsePlayerPrefs = false;
    // This is the main menu's page, which remembers the file for the levels.
    bool SetPlayerPrefs = false;
    dusk::Ref<ControlsHelper> controlsHelper;
    // The options menu (a component with the duplicate-key dialog).
    dusk::Ref<dusk::Component> Options;

    // ---- set by the component
    Kelvane::Configuration::ConfigManager config;
    Kelvane::Parser::ParsePrimitives parser;
    bool usePP = false;
    std::string configName;
    std::vector<std::optional<std::string>> InputKeysCache;
    bool rebind = false;
    dusk::Ref<dusk::Text> buttonText;
    dusk::Ref<dusk::Button> button;
    std::string inputName;
    std::string defaultKey;
    bool isExist = false;

    void awake() override;
    void start() override;
    void update() override;

    // The click handler of every action button: rebinds the action whose button is the
    // currently selected UI object.
    void RebindSelected();
    // The same for the action at `index` of the list (what the buttons' own handlers call).
    void RebindItem(int index);
    // The two answers to the duplicate-key dialog.
    void Rewrite(const std::string& RewriteKeycode);
    void BackRewrite();

    // The cache as text, for level files and the inspector (no value reads as "").
    std::vector<std::string> keysForDump() const;
    void setKeysFromLevel(std::vector<std::string> keys);

private:
    void ChooseFile();
    void ShowStored();
    void UseDefault();
    void RebindKey(const std::string& key);
    void RefillKeysCache();
    // The key that went down this frame, if any: a gamepad button before anything else,
    // since the window sends each pad button's keyboard stand-in along with it; otherwise
    // the lowest key code.
    std::optional<dusk::KeyCode> PressedKey() const;
    void EndRebind();
    static dusk::Text* LabelOf(const InputItem& item);
    std::vector<InputItem>& items() const;

    std::int64_t rebindFrame_ = -1;
};
