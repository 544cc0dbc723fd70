#pragma once
// The one game manager of a level, on the object named "GAMEMANAGER" beside the key lookup.
// It sets up the config store when the level starts, applies the stored volume, opens and
// closes the pause menu and the tab panel (the inventory screen), locks the player while
// either is open, and is the way other components reach the config store, the key names
// for prompts and the HUD.
#include "src/config/config_manager.h"
#include "src/config/parse_primitives.h"
#include "src/game/player_locks.h"

#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <optional>
#include <string>
#include <vector>

class InputManager;
class ItemPickupNotification;

class Dravik_GameManager : public dusk::Component {
    DUSK_COMPONENT(Dravik_GameManager)
public:
    // Sprite groups of HideSprites.
    enum spriteType { Interact = 0, Grab = 1, Examine = 2 };

    // ---- set in the level
    bool mobileActive = false;
    std::string ConfigName = "GameConfig";
    bool showDebug = false;
    bool UsePlayerPrefs = false;
    dusk::Ref<dusk::GameObject> Player;
    dusk::Ref<InputManager> inputManager;
    // The inventory (`inventoryScript`) joins here when the inventory component exists.
    bool m_ShowCursor = false;
    dusk::Ref<dusk::GameObject> PauseGamePanel, MainGamePanel, TabButtonPanel;
    dusk::KeyCode ShowPauseMenuKey = dusk::KeyCode::Escape;
    bool reallyPause = false;
    // UI used by other components: the paper view (examining), the battery display
    // (flashlight), the health read-out and the crosshair.
    dusk::Ref<dusk::GameObject> PaperTextUI;
    dusk::Ref<dusk::Text> PaperReadText;
    dusk::Ref<dusk::GameObject> BatterySprites;
    dusk::Ref<dusk::Text> HealthText;
    dusk::Ref<dusk::Image> Crosshair;
    // HUD (notifications, hint, valve slider, save notice, key prompts).
    dusk::Ref<dusk::GameObject> NotificationPanel, NotificationTemplate;
    dusk::AssetRef<dusk::Sprite> WarningSprite;
    dusk::Ref<dusk::Text> HintText;
    dusk::Ref<dusk::Slider> ValveSlider;
    dusk::Ref<dusk::GameObject> saveNotification;
    dusk::Ref<dusk::GameObject> InteractSprite, InteractSprite1;
    dusk::Ref<dusk::GameObject> DownExamineUI, ExamineButton1, ExamineButton2, ExamineButton3;
    dusk::Ref<dusk::GameObject> DownGrabUI, GrabButton1, GrabButton2, GrabButton3, GrabButton4;
    dusk::AssetRef<dusk::Sprite> DefaultSprite;

    // ---- set by the component
    Kelvane::Configuration::ConfigManager config;
    Kelvane::Parser::ParsePrimitives parser;
    std::vector<std::string> inputKeyCache;
    std::string configName;
    dusk::Ref<dusk::Component> scriptManager;
    dusk::Ref<dusk::Component> healthManager;
    bool refreshStatus = false;
    bool isPaused = false;
    bool isOverlapping = false;
    bool isPressed = false;
    bool isSet = false;
    std::string GrabKey, ThrowKey, RotateKey;
    // The phone scheme's inventory key name. (Inside this class, name the inventory
    // component type as ::Inventory.)
    std::string Inventory;
    dusk::KeyCode InventoryKey = dusk::KeyCode::None;
    bool isHeld = false;
    // A draggable object is under the crosshair (written by the drag component).
    bool canGrab = false;
    std::vector<dusk::Ref<dusk::GameObject>> Notifications;
    float fadeHint = 0.0f;
    bool startFadeHint = false;

    // ---- engine callbacks
    void awake() override;
    void start() override;
    void update() override;

    // ---- locks and states
    void LockStates(bool LockState, bool Interact, bool Controller, bool CursorVisible, int BlurLevel);
    void ShowCursor(bool state);
    void MouseLookState(bool State);
    void UIPreventOverlap(bool State) { isOverlapping = State; }
    bool CheckController() const;
    void Unpause();
    void ChangeScene(const std::string& SceneName);

    // ---- key names
    std::string GetKey(int index) const;
    int GetKeysCount() const { return static_cast<int>(config.ConfigKeysCache.size()); }

    // ---- config pass-throughs
    void Serialize(const std::string& Section, const std::string& Key, const std::string& Value);
    std::optional<std::string> Deserialize(const std::string& Section, const std::string& Key) const;
    bool ContainsSection(const std::string& Section) const;
    bool ContainsSectionKey(const std::string& Section, const std::string& Key) const;
    bool ContainsKeyValue(const std::string& Section, const std::string& Key, const std::string& Value) const;
    void RemoveSectionKey(const std::string& Section, const std::string& Key);
    bool ExistFile(const std::string& file) const;
    int GetKeysSectionCount(const std::string& Section) const;

    // ---- refresh window (opened by the options menu after it wrote its settings)
    void Refresh();
    bool GetRefreshStatus() const { return refreshStatus; }

    // ---- HUD (dravik_game_manager_hud.cpp)
    // Notification rows: copies of NotificationTemplate under NotificationPanel.
    void AddPickupMessage(const std::string& itemName);
    void AddMessage(const std::string& message);
    void WarningMessage(const std::string& warning);
    // The hint line: fully shown for 3 seconds, then fades out over the next second.
    void ShowHint(const std::string& hint);
    // The valve's progress bar moves from `start` to 10 over `time` × 10 seconds.
    void NewValveSlider(float start, float time);
    void DisableValveSlider();
    void ShowSaveNotification(float time);
    // Row 1 or 2 of the interaction hint: action `name` with the key `Key`.
    void ShowInteractSprite(int num, const std::string& name, const std::string& Key);
    // The same by message: named calls carry one argument, so the ray sends [row, action, key].
    // A list of any other shape is refused with a warning rather than showing a wrong row.
    void ShowInteractSpriteRow(const dusk::Value& rowActionKey);
    void ShowExamineSprites(const std::string& UseKey, const std::string& ExamineKey);
    void ShowGrabSprites();
    void HideSprites(int type);
    // The sprite named exactly `Key` ("Mouse0", "Mouse1", "Mouse2"); null when none.
    std::shared_ptr<dusk::Sprite> GetKeySprite(const std::string& Key) const;

    // The look object: Player's first child's first child.
    dusk::GameObject* LookObject() const;

private:
    void SetupConfig();
    void SetKeys();
    void ApplyVolume();
    void ApplyHintAlpha();
    void TogglePause();
    void ApplyPause();
    void ToggleTabPanel();
    void ApplyTabPanel();
    void LimitNotifications();
    // A fresh row under the panel, listed; null (and an error logged) without a template.
    ItemPickupNotification* AddNotificationRow(const char* operation);
    void SetKeyCodeSprite(dusk::GameObject* button, const std::string& Key);
    dusk::Routine HintWait();
    dusk::Routine MoveValveSlider(float start, float end, float time);
    dusk::Routine FadeSaveNotification(float time);
    void SetLean(bool on);
    dusk::Routine RefreshWindow();
    PlayerLocks locks() const;

    dusk::RoutineId hintWait_ = 0;
    dusk::RoutineId valveMove_ = 0;
};
