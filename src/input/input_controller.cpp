/*
 * Drives the controls page: picks the config file, shows the actions' keys on their buttons and
 * lets the player press new ones. start settles the file first, then fills the labels and at last
 * InputKeysCache, which later reveals a key already in use. A click goes to RebindItem, which sets
 * rebind; update then waits for a key and passes it to RebindKey. A free key is stored at once,
 * while a taken one is put to the options menu, and Rewrite or BackRewrite finishes the change.
 */
#include "src/input/input_controller.h"

#include "src/input/rebind_dialog.h"

#include "engine/input/input.h"
#include "engine/platform/language.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/event_system.h"

#include <algorithm>

using Kelvane::Configuration::ConfigManager;

void InputController::reflect(dusk::Reflector<InputController>& r) {
    using C = InputController;
    r.field("ConfigName", &C::ConfigName);
    r.field("showDebug", &C::showDebug);
    r.field("UsePlayerPrefs", &C::UsePlayerPrefs);
    r.field("SetPlayerPrefs", &C::SetPlayerPrefs);
    r.field("controlsHelper", &C::controlsHelper);
    r.field("Options", &C::Options);
    r.field("usePP", &C::usePP);
    r.field("configName", &C::configName);
    r.property("InputKeysCache", &C::keysForDump, &C::setKeysFromLevel);
    r.field("rebind", &C::rebind);
    r.field("buttonText", &C::buttonText);
    r.field("button", &C::button);
    r.field("inputName", &C::inputName);
    r.field("defaultKey", &C::defaultKey);
    r.field("isExist", &C::isExist);
    r.method("RebindSelected", &C::RebindSelected);
    r.method("RebindItem", &C::RebindItem);
    r.method("Rewrite", &C::Rewrite);
    r.method("BackRewrite", &C::BackRewrite);
}

// Dereferences controlsHelper unchecked, so callers test it before they ask for the list.
std::vector<InputItem>& InputController::items() const { return controlsHelper->InputsList; }

// A missing binding is dumped as an empty string, which setKeysFromLevel turns back into a missing
// one: "W" and no value become "W" and "".
std::vector<std::string> InputController::keysForDump() const {
    std::vector<std::string> out;
    for (const auto& k : InputKeysCache) out.push_back(k.value_or(""));
    return out;
}

void InputController::setKeysFromLevel(std::vector<std::string> keys) {
    InputKeysCache.clear();
    for (auto& k : keys) InputKeysCache.emplace_back(k.empty() ? std::nullopt : std::optional<std::string>(std::move(k)));
}

dusk::Text* InputController::LabelOf(const InputItem& item) {
    dusk::GameObject* label = item.InputButton ? item.InputButton->child(0) : nullptr;
    return label ? label->getComponent<dusk::Text>() : nullptr;
}

// The listeners keep a row's index, not the row, so the list must be filled before this runs and
// keep its order afterwards.
void InputController::awake() {
    if (!controlsHelper) return;
    for (size_t i = 0; i < items().size(); ++i) {
        dusk::Button* b = items()[i].InputButton ? items()[i].InputButton->getComponent<dusk::Button>() : nullptr;
        if (!b) continue;
        dusk::Ref<InputController> self(this);
        b->onClick.addListener([self, i] {
            if (self) self->RebindItem(static_cast<int>(i));
        });
    }
}

// ---- start-up ------------------------------------------------------------------------------

void InputController::start() {
    auto& prefs = engine().system<dusk::PreferenceStore>();
    if (prefs.HasKey("GameConfig")) configName = prefs.GetString("GameConfig");
    if (prefs.HasKey("UsePlayerPrefs")) usePP = parser.ParseType<bool>(prefs.GetString("UsePlayerPrefs"));
    if (!controlsHelper) {
        dusk::Debug::LogError("InputController script needs ControlsHelper to work!");
        return;
    }
    ChooseFile();
    if (isExist) ShowStored();
    else UseDefault();
    // Refilled last, so that defaults written to the file just before count as taken keys too.
    RefillKeysCache();
}

void InputController::ChooseFile() {
    // Whether the file existed is asked before Setup is called, because the answer decides between
    // showing stored keys and writing defaults.
    auto setUp = [this](const std::string& name) {
        bool existed = ConfigManager::ExistFile(name);
        config.Setup(showDebug, name);
        return existed;
    };
    // This case records the level's choice in the preferences for later starts; the values that
    // start has just read from there play no part in this one.
    if (SetPlayerPrefs) {
        isExist = setUp(ConfigName);
        if (!isExist) dusk::Debug::LogError(ConfigName + " does not exist in the Data folder (Recreating Config File)");
        auto& prefs = engine().system<dusk::PreferenceStore>();
        prefs.SetString("GameConfig", ConfigName);
        prefs.SetString("UsePlayerPrefs", UsePlayerPrefs ? "True" : "False");
        return;
    }
    if (!usePP) {
        isExist = setUp(ConfigName);
        return;
    }
    // The remembered name comes from outside: it may only name a file in the Data folder.
    if (ConfigManager::IsPlainFileName(configName) && ConfigManager::ExistFile(configName)) {
        config.Setup(showDebug, configName);
        isExist = true;
        return;
    }
    // The remembered file cannot be used, so the level's own name is tried. If that is missing
    // too, config is still set up with it and start writes the defaults there.
    if (setUp(ConfigName)) {
        dusk::Debug::LogWarning(configName + " does not exist in the Data folder (Using default GameConfig)");
        isExist = true;
    } else {
        dusk::Debug::LogError(ConfigName + " does not exist in the Data folder");
        isExist = false;
    }
}

void InputController::ShowStored() {
    for (const InputItem& item : items()) {
        std::string bound = config.Deserialize("Input", item.Input).value_or("");
        if (dusk::Text* label = LabelOf(item)) label->text = bound;
        if (bound.empty()) {
            // A file without this action (an older file, or one edited by hand): give it its
            // default and show everything again.
            config.Serialize("Input", item.Input, dusk::keyCodeName(item.DefaultKey));
            ShowStored();
        }
    }
}

// An action without a default is not written to the file; its label asks for a default instead.
void InputController::UseDefault() {
    for (const InputItem& item : items()) {
        dusk::Text* label = LabelOf(item);
        if (item.DefaultKey == dusk::KeyCode::None) {
            if (label) label->text = dusk::playerText("Set DefaultKey!");
            continue;
        }
        const std::string& name = dusk::keyCodeName(item.DefaultKey);
        if (label) label->text = name;
        config.Serialize("Input", item.Input, name);
    }
}

void InputController::RefillKeysCache() {
    InputKeysCache.clear();
    for (const InputItem& item : items()) InputKeysCache.push_back(config.Deserialize("Input", item.Input));
}

// ---- rebinding -----------------------------------------------------------------------------

void InputController::RebindSelected() {
    if (!controlsHelper) return;
    dusk::GameObject* selected = engine().system<dusk::EventSystem>().currentSelectedGameObject();
    if (!selected) return;
    for (size_t i = 0; i < items().size(); ++i) {
        if (items()[i].InputButton && items()[i].InputButton->name() == selected->name()) {
            RebindItem(static_cast<int>(i));
            return;
        }
    }
}

// Puts one row into waiting and ignores the call while another row waits. defaultKey takes the
// text shown until now, not the item's DefaultKey, so that giving up restores the current binding.
void InputController::RebindItem(int index) {
    if (!controlsHelper || rebind || index < 0 || index >= static_cast<int>(items().size())) return;
    const InputItem& item = items()[static_cast<size_t>(index)];
    dusk::Text* label = LabelOf(item);
    dusk::Button* b = item.InputButton ? item.InputButton->getComponent<dusk::Button>() : nullptr;
    if (!label || !b) return;
    buttonText = label;
    button = b;
    defaultKey = label->text;
    label->text = dusk::playerText("Press Button");
    inputName = item.Input;
    b->interactable = false;
    rebind = true;
    // The key or button that pressed the action's button is not the answer.
    rebindFrame_ = engine().time().frameCount();
}

std::optional<dusk::KeyCode> InputController::PressedKey() const {
    const dusk::Input& in = engine().input();
    std::optional<dusk::KeyCode> first;
    // A code from JoystickButton0 up wins at once, while a lower one is only remembered until the
    // scan ends. If Space and a joystick button go down in one frame, the joystick button is the
    // answer.
    for (dusk::KeyCode k : dusk::allKeyCodes()) {
        if (k == dusk::KeyCode::None || !in.getKeyDown(k)) continue;
        const int code = static_cast<int>(k);
        if (code >= static_cast<int>(dusk::KeyCode::JoystickButton0)) return k;
        if (!first) first = k;
    }
    return first;
}

void InputController::update() {
    if (!rebind || engine().time().frameCount() == rebindFrame_) return;
    std::optional<dusk::KeyCode> pressed = PressedKey();
    if (!pressed) return;
    const std::string& key = dusk::keyCodeName(*pressed);
    // The action's own key has to be caught here: it is in InputKeysCache, so RebindKey would take
    // it for a conflict. The old label is put back and nothing is written.
    if (key == defaultKey) {
        if (buttonText) buttonText->text = defaultKey;
        EndRebind();
        buttonText = nullptr;
        inputName.clear();
        return;
    }
    RebindKey(key);
}

void InputController::RebindKey(const std::string& key) {
    // Unbound actions are no obstacle: they sit in the cache as "None" or without a value, and
    // PressedKey never returns None.
    const bool taken = std::find(InputKeysCache.begin(), InputKeysCache.end(), std::optional<std::string>(key)) !=
                       InputKeysCache.end();
    if (taken) {
        // The question leaves inputName, buttonText and defaultKey as they are, because Rewrite
        // and BackRewrite need them for the answer.
        if (auto* dialog = dynamic_cast<RebindDialog*>(Options.get())) dialog->AskAboutDuplicate(key);
        else dusk::Debug::LogError("InputController: no options menu to ask whether \"" + key + "\" may be moved");
    } else {
        if (buttonText) buttonText->text = key;
        config.Serialize("Input", inputName, key);
        RefillKeysCache();
        buttonText = nullptr;
        inputName.clear();
    }
    EndRebind();
}

void InputController::EndRebind() {
    if (button) button->interactable = true;
    button = nullptr;
    rebind = false;
}

// Moves a taken key to the pending action. If Use holds E and Jump is to get it, the loop sets Use
// to "None" in label and file, then Jump is given E. The loop passes over the pending row because
// its label still shows the prompt. With no action pending, nothing happens.
void InputController::Rewrite(const std::string& RewriteKeycode) {
    if (!controlsHelper || inputName.empty()) return;
    for (const InputItem& item : items()) {
        dusk::Text* label = LabelOf(item);
        if (!label || label->text != RewriteKeycode) continue;
        label->text = "None";
        config.Serialize("Input", item.Input, "None");
        dusk::Debug::Log("Rewrite");
    }
    if (buttonText) buttonText->text = RewriteKeycode;
    config.Serialize("Input", inputName, RewriteKeycode);
    RefillKeysCache();
    inputName.clear();
}

void InputController::BackRewrite() {
    if (buttonText) buttonText->text = defaultKey;
    buttonText = nullptr;
    // Nothing is pending any more: a later overwrite answer must not rebind this action.
    inputName.clear();
}
