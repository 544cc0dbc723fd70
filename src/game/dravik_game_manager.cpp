/*
 * Runs the level-wide state around the player: pause menu, tab panel, key names, notifications,
 * volume and the locks on look and control. awake finds components, start picks the config file
 * and puts the game into a known unpaused state. update then works in pairs: a Toggle step turns a
 * key press into the mark isPressed, and the Apply step after it acts while the mark is set. Both
 * menus share that mark, so the order of calls in update matters. Locking goes through a
 * PlayerLocks value built anew for each use.
 */
#include "src/game/dravik_game_manager.h"

#include "src/input/input_manager.h"
#include "src/platform/android_tool.h"

#include "engine/audio/audio_system.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scene_manager.h"

#include <algorithm>
#include <stdexcept>

void Dravik_GameManager::reflect(dusk::Reflector<Dravik_GameManager>& r) {
    using G = Dravik_GameManager;
    r.field("mobileActive", &G::mobileActive);
    r.field("ConfigName", &G::ConfigName);
    r.field("showDebug", &G::showDebug);
    r.field("UsePlayerPrefs", &G::UsePlayerPrefs);
    r.field("Player", &G::Player);
    r.field("inputManager", &G::inputManager);
    r.field("m_ShowCursor", &G::m_ShowCursor);
    r.field("PauseGamePanel", &G::PauseGamePanel);
    r.field("MainGamePanel", &G::MainGamePanel);
    r.field("TabButtonPanel", &G::TabButtonPanel);
    r.field("ShowPauseMenuKey", &G::ShowPauseMenuKey);
    r.field("reallyPause", &G::reallyPause);
    r.field("PaperTextUI", &G::PaperTextUI);
    r.field("PaperReadText", &G::PaperReadText);
    r.field("BatterySprites", &G::BatterySprites);
    r.field("HealthText", &G::HealthText);
    r.field("Crosshair", &G::Crosshair);
    r.field("NotificationPanel", &G::NotificationPanel);
    r.field("NotificationTemplate", &G::NotificationTemplate);
    r.field("WarningSprite", &G::WarningSprite);
    r.field("HintText", &G::HintText);
    r.field("ValveSlider", &G::ValveSlider);
    r.field("saveNotification", &G::saveNotification);
    r.field("InteractSprite", &G::InteractSprite);
    r.field("InteractSprite1", &G::InteractSprite1);
    r.field("DownExamineUI", &G::DownExamineUI);
    r.field("ExamineButton1", &G::ExamineButton1);
    r.field("ExamineButton2", &G::ExamineButton2);
    r.field("ExamineButton3", &G::ExamineButton3);
    r.field("DownGrabUI", &G::DownGrabUI);
    r.field("GrabButton1", &G::GrabButton1);
    r.field("GrabButton2", &G::GrabButton2);
    r.field("GrabButton3", &G::GrabButton3);
    r.field("GrabButton4", &G::GrabButton4);
    r.field("DefaultSprite", &G::DefaultSprite);
    // State the component keeps; listed so the inspector and tests see it.
    r.field("inputKeyCache", &G::inputKeyCache);
    // Not the same as ConfigName above: this one holds the name remembered in the preferences,
    // that one the name set on the component.
    r.field("configName", &G::configName);
    r.field("refreshStatus", &G::refreshStatus);
    r.field("isPaused", &G::isPaused);
    r.field("isOverlapping", &G::isOverlapping);
    r.field("isPressed", &G::isPressed);
    r.field("isSet", &G::isSet);
    r.field("GrabKey", &G::GrabKey);
    r.field("ThrowKey", &G::ThrowKey);
    r.field("RotateKey", &G::RotateKey);
    r.field("Inventory", &G::Inventory);
    r.field("InventoryKey", &G::InventoryKey);
    r.field("isHeld", &G::isHeld);
    r.field("canGrab", &G::canGrab);
    r.field("Notifications", &G::Notifications);
    r.field("fadeHint", &G::fadeHint);
    r.field("startFadeHint", &G::startFadeHint);

    r.method("Unpause", &G::Unpause);
    r.method("ChangeScene", &G::ChangeScene);
    r.method("ShowCursor", &G::ShowCursor);
    r.method("MouseLookState", &G::MouseLookState);
    r.method("UIPreventOverlap", &G::UIPreventOverlap);
    r.method("CheckController", &G::CheckController);
    r.method("Refresh", &G::Refresh);
    r.method("GetRefreshStatus", &G::GetRefreshStatus);
    r.method("HideSprites", &G::HideSprites);
    r.method("AddPickupMessage", &G::AddPickupMessage);
    r.method("AddMessage", &G::AddMessage);
    r.method("WarningMessage", &G::WarningMessage);
    r.method("ShowHint", &G::ShowHint);
    r.method("ShowInteractSprite", &G::ShowInteractSpriteRow);
    r.method("DisableValveSlider", &G::DisableValveSlider);
    r.method("ShowSaveNotification", &G::ShowSaveNotification);
    r.method("ShowGrabSprites", &G::ShowGrabSprites);
    r.method("GetKeysCount", &G::GetKeysCount);
    r.method("GetKey", &G::GetKey);
    r.method("LockStates", &G::LockStates);
    r.method("NewValveSlider", &G::NewValveSlider);
    r.method("ShowExamineSprites", &G::ShowExamineSprites);
    r.method("Serialize", &G::Serialize);
    r.method("Deserialize", &G::Deserialize);
    r.method("ContainsSection", &G::ContainsSection);
    r.method("ContainsSectionKey", &G::ContainsSectionKey);
    r.method("ContainsKeyValue", &G::ContainsKeyValue);
    r.method("RemoveSectionKey", &G::RemoveSectionKey);
    r.method("ExistFile", &G::ExistFile);
    r.method("GetKeysSectionCount", &G::GetKeysSectionCount);
}

namespace {

bool shown(const dusk::Ref<dusk::GameObject>& o) { return o && o->activeSelf(); }

void show(const dusk::Ref<dusk::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

void flip(const dusk::Ref<dusk::GameObject>& o) {
    if (o) o->setActive(!o->activeSelf());
}

// A remembered name is outside input: print it so that control characters stay visible.
std::string printable(const std::string& name) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The loop variable must be unsigned: as a signed char, a UTF-8 byte above 127 would be
    // negative, pass the test below and index hex out of range.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

// ---- start-up ------------------------------------------------------------------------------

void Dravik_GameManager::awake() {
    if (dusk::GameObject* camera = engine().findWithTag("MainCamera"))
        healthManager = camera->root().getComponent("HealthManager");
    if (dusk::GameObject* look = LookObject()) scriptManager = look->getComponent(PlayerLocks::kScriptManager);
    if (!inputManager) inputManager = getComponent<InputManager>();
}

void Dravik_GameManager::start() {
    auto& prefs = engine().system<dusk::PreferenceStore>();
    configName = prefs.HasKey("GameConfig") ? prefs.GetString("GameConfig") : std::string();
    if (prefs.HasKey("UsePlayerPrefs")) UsePlayerPrefs = parser.ParseType<bool>(prefs.GetString("UsePlayerPrefs"));
    SetupConfig();
    // Appends, so entries already in the list keep the indexes GetKey uses.
    inputKeyCache.insert(inputKeyCache.end(), config.ConfigKeysCache.begin(), config.ConfigKeysCache.end());
    show(TabButtonPanel, false);
    HideSprites(Interact);
    HideSprites(Grab);
    HideSprites(Examine);
    Unpause();
    // Must come after Unpause, whose LockStates call hides the cursor whatever m_ShowCursor says.
    ShowCursor(m_ShowCursor);
    // Kept last: a missing or unreadable "Volume" throws and would cut off any step placed after
    // it.
    if (ContainsSection("Game")) ApplyVolume();
}

void Dravik_GameManager::SetupConfig() {
    const char* hint = "Player will not move if GameConfig does not exist in Data folder";
    if (UsePlayerPrefs) {
        bool plain = Kelvane::Configuration::ConfigManager::IsPlainFileName(configName);
        if (!plain)
            dusk::Debug::LogError("The remembered config name \"" + printable(configName) +
                                  "\" is not a plain file name in the Data folder and is ignored");
        // A name that is not plain never reaches ExistFile, since && stops first. The order of
        // choice is the remembered name, then ConfigName, then an error with no Setup call at all.
        if (plain && ExistFile(configName)) {
            config.Setup(showDebug, configName);
        } else if (ExistFile(ConfigName)) {
            config.Setup(showDebug, ConfigName);
        } else {
            dusk::Debug::LogError("\"" + printable(configName) + "\" and \"" + ConfigName +
                                  "\" does not exist, try launching scene from Main Menu");
            dusk::Debug::LogError(hint);
        }
        return;
    }
    if (ExistFile(ConfigName)) {
        config.Setup(showDebug, ConfigName);
    } else {
        dusk::Debug::LogError("\"" + ConfigName + "\" does not exist, try launching scene from Main Menu or run scene again");
        dusk::Debug::LogError(hint);
    }
}

// ---- each frame ----------------------------------------------------------------------------

void Dravik_GameManager::update() {
    // Runs before the fade below, so the text shows the value from before this frame's step.
    ApplyHintAlpha();
    // SetKeys uses inputManager without a test of its own, so it must be reached through this
    // guard.
    if (inputManager) inputManager->FollowRefresh(isSet, [this] { SetKeys(); });
    if (refreshStatus && ContainsSection("Game")) ApplyVolume();
    if (fadeHint > 0.0f && startFadeHint) fadeHint -= engine().time().deltaTime();
    else startFadeHint = false;
    // With only one of the two keys pressed, a pause press sets the mark in TogglePause,
    // ApplyPause acts on it, and ToggleTabPanel clears it before ApplyTabPanel looks. A tab press
    // sets it in ToggleTabPanel, and TogglePause clears it in the next frame before ApplyPause
    // looks. Each menu so acts once for its own key; reordering these calls would break that.
    TogglePause();
    ApplyPause();
    ToggleTabPanel();
    ApplyTabPanel();
    LimitNotifications();
}

void Dravik_GameManager::SetKeys() {
    auto lookup = [&](const std::string& action) { return inputManager->GetInput(action); };
    // On mobile the grab, throw and inventory names are fixed and InventoryKey is left alone; only
    // the rotate key comes from the input manager.
    if (mobileActive) {
        GrabKey = "E";
        ThrowKey = "I";
        RotateKey = lookup("Fire").value_or("");
        Inventory = "tab";
    } else {
        GrabKey = lookup("Pickup").value_or("");
        ThrowKey = lookup("Throw").value_or("");
        RotateKey = lookup("Fire").value_or("");
        // An unbound inventory key stops here, every frame, until it is bound.
        auto inventory = lookup("Inventory");
        if (!inventory) throw Kelvane::FormatError("The action \"Inventory\" has no key bound in the config file");
        InventoryKey = parser.ParseType<dusk::KeyCode>(*inventory);
    }
    // Set last, so an exception above leaves isSet as it was.
    isSet = true;
}

void Dravik_GameManager::ApplyVolume() {
    // A missing key arrives as no value, and ParseType throws FormatError for that just as for bad
    // text; no default is put in.
    float volume = parser.ParseType<float>(config.Deserialize("Game", "Volume"));
    engine().system<dusk::AudioSystem>().setVolume(volume);
}

void Dravik_GameManager::ApplyHintAlpha() {
    if (HintText) HintText->setAlpha(fadeHint);
}

void Dravik_GameManager::TogglePause() {
    if (engine().input().getKeyDown(ShowPauseMenuKey) && !isPressed) {
        isPressed = true;
        // Both panels are flipped, not set, so they must start out opposite, as Unpause leaves
        // them.
        flip(PauseGamePanel);
        flip(MainGamePanel);
        isPaused = !isPaused;
    } else if (isPressed) {
        isPressed = false;
    }
}

void Dravik_GameManager::ApplyPause() {
    // The mark limits this to the frame of the key press, so the locks are set once and the pause
    // is not logged again while the menu stays open.
    if (shown(PauseGamePanel) && isPaused && isPressed) {
        LockStates(true, true, true, true, 3);
        SetLean(false);
        if (reallyPause) {
            engine().time().setTimeScale(0.0f);
            dusk::Debug::Log("pause");
            AndroidTool::single(engine()).Ad2Func();
        }
    } else if (isPressed) {
        LockStates(false, true, true, true, 3);
        SetLean(true);
        if (reallyPause) engine().time().setTimeScale(1.0f);
    }
}

// A tab press in the frame of a pause toggle neither toggles the panel nor clears the
// toggle's mark; only a frame without a tab press clears it.
void Dravik_GameManager::ToggleTabPanel() {
    if (engine().input().getKeyDown("tab")) {
        if (!isPressed && !isPaused && !isOverlapping) {
            isPressed = true;
            flip(TabButtonPanel);
        }
    } else if (isPressed) {
        isPressed = false;
    }
}

void Dravik_GameManager::ApplyTabPanel() {
    if (!isPressed) return;
    if (shown(TabButtonPanel)) {
        SetLean(false);
        // Blur level 0 leaves both camera blurs as they are; the other locks match those of the
        // pause menu.
        LockStates(true, true, true, true, 0);
        HideSprites(Interact);
        HideSprites(Grab);
        HideSprites(Examine);
    } else {
        LockStates(false, true, true, true, 0);
        SetLean(true);
    }
}

void Dravik_GameManager::LimitNotifications() {
    // Up to four rows may stand. At five the oldest goes, and one frame removes just one row by
    // age: with seven listed, at most six are left.
    if (Notifications.size() < 5) return;
    if (dusk::GameObject* oldest = Notifications.front().get()) engine().destroy(*oldest);
    Notifications.erase(Notifications.begin());
    // Rows destroyed elsewhere leave dead references behind; dropping them here keeps them from
    // counting towards the limit next time.
    std::erase_if(Notifications, [](const dusk::Ref<dusk::GameObject>& row) { return !row || row->destroyed(); });
    dusk::Debug::Log("Destroy");
}

// ---- locks and states ----------------------------------------------------------------------

dusk::GameObject* Dravik_GameManager::LookObject() const {
    // The look object is the first child of the player's first child, so the order of children in
    // the level decides which object this finds.
    dusk::GameObject* p = Player.get();
    dusk::GameObject* first = p ? p->child(0) : nullptr;
    return first ? first->child(0) : nullptr;
}

PlayerLocks Dravik_GameManager::locks() const {
    PlayerLocks l;
    l.player = Player.get();
    l.look = LookObject();
    // The component found in awake is preferred; the search covers a look object that was not
    // there yet or a reference that has since gone.
    l.scripts = scriptManager ? scriptManager.get() : (l.look ? l.look->getComponent(PlayerLocks::kScriptManager) : nullptr);
    return l;
}

void Dravik_GameManager::LockStates(bool LockState, bool Interact, bool Controller, bool CursorVisible, int BlurLevel) {
    // The look component is switched in every call. The other arguments choose what else follows
    // LockState, and a false one leaves that part unchanged, not unlocked. For example, (true,
    // true, true, true, 3) turns the look off, sets "inUse", clears "controllable", turns both
    // blurs on and shows the cursor.
    PlayerLocks l = locks();
    PlayerLocks::setEnabled(l.lookComponent(), !LockState);
    if (Interact) PlayerLocks::setFlag(l.interaction(), "inUse", LockState);
    if (Controller) PlayerLocks::setFlag(l.controller(), "controllable", !LockState);
    // 1 is the main camera, 2 the arms camera, 3 both; any other level touches neither.
    if (BlurLevel == 1 || BlurLevel == 3) PlayerLocks::setEnabled(l.blur("MainCameraBlur"), LockState);
    if (BlurLevel == 2 || BlurLevel == 3) PlayerLocks::setEnabled(l.blur("ArmsCameraBlur"), LockState);
    if (CursorVisible) ShowCursor(LockState);
}

void Dravik_GameManager::ShowCursor(bool state) {
    auto& input = engine().input();
    // A visible cursor is also set free and a hidden one locked, so the two settings agree after
    // this call.
    input.setCursorVisible(state);
    input.setCursorLockState(state ? dusk::CursorLockMode::None : dusk::CursorLockMode::Locked);
}

// True turns the look on, the opposite sense to LockState.
void Dravik_GameManager::MouseLookState(bool State) { PlayerLocks::setEnabled(locks().lookComponent(), State); }

// Without a player controller in the level nothing can be controlled.
bool Dravik_GameManager::CheckController() const {
    return PlayerLocks::flag(locks().controller(), "controllable").value_or(false);
}

void Dravik_GameManager::SetLean(bool on) { PlayerLocks::setEnabled(locks().leanComponent(), on); }

// Sets each part outright instead of flipping it, so it works from any state, as start needs.
// isPaused must be cleared along with the panels, or the tab panel would stay refused and the next
// pause press would count as a resume.
void Dravik_GameManager::Unpause() {
    LockStates(false, true, true, true, 3);
    SetLean(true);
    show(PauseGamePanel, false);
    show(MainGamePanel, true);
    isPaused = false;
    if (reallyPause) engine().time().setTimeScale(1.0f);
}

void Dravik_GameManager::ChangeScene(const std::string& SceneName) {
    engine().system<dusk::SceneManager>().LoadScene(SceneName);
}

// ---- key names -----------------------------------------------------------------------------

std::string Dravik_GameManager::GetKey(int index) const {
    // With three keys, 0 to 2 are valid, and 3 or -1 throws.
    if (index < 0 || static_cast<size_t>(index) >= inputKeyCache.size())
        throw std::out_of_range("Key index " + std::to_string(index) + " is outside the " +
                                std::to_string(inputKeyCache.size()) + " keys read from the config file");
    return inputKeyCache[static_cast<size_t>(index)];
}

// ---- config pass-throughs ------------------------------------------------------------------

void Dravik_GameManager::Serialize(const std::string& Section, const std::string& Key, const std::string& Value) {
    config.Serialize(Section, Key, Value);
}
std::optional<std::string> Dravik_GameManager::Deserialize(const std::string& Section, const std::string& Key) const {
    return config.Deserialize(Section, Key);
}
bool Dravik_GameManager::ContainsSection(const std::string& Section) const { return config.ContainsSection(Section); }
bool Dravik_GameManager::ContainsSectionKey(const std::string& Section, const std::string& Key) const {
    return config.ContainsSectionKey(Section, Key);
}
bool Dravik_GameManager::ContainsKeyValue(const std::string& Section, const std::string& Key,
                                          const std::string& Value) const {
    return config.ContainsKeyValue(Section, Key, Value);
}
void Dravik_GameManager::RemoveSectionKey(const std::string& Section, const std::string& Key) {
    config.RemoveSectionKey(Section, Key);
}
bool Dravik_GameManager::ExistFile(const std::string& file) const { return config.ExistFile(file); }
// GetSectionKeys returns a number, not the keys themselves.
int Dravik_GameManager::GetKeysSectionCount(const std::string& Section) const { return config.GetSectionKeys(Section); }

// ---- refresh window ------------------------------------------------------------------------

void Dravik_GameManager::Refresh() { startCoroutine(RefreshWindow()); }

dusk::Routine Dravik_GameManager::RefreshWindow() {
    refreshStatus = true;
    co_await dusk::WaitForSeconds(1);
    refreshStatus = false;
}
