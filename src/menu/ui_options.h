#pragma once
// The options menu, in the main menu and in a level: volume and look sensitivity, the screen
// resolution and full screen, a graphics quality preset (option 3 is "Custom") and eight
// individual graphics values with the shadow distance. It reads and writes the sections
// "Game" and "Graphic" of the config store (through the main menu's config front-end, or
// through a level's game manager), applies them to the engine's screen and quality
// settings on Apply, and hosts the controls page's duplicate-key dialog.
//
// Every control's first change after start only records its value; later changes mark the
// setting for the next Apply, and any individual graphics change turns the preset "Custom".
// A setting never changed since start is written as -1.
#include "src/config/config_action_manager.h"
#include "src/input/input_controller.h"
#include "src/input/rebind_dialog.h"
#include "src/menu/quality_levels.h"

#include "engine/core/core.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

#include <optional>
#include <string>
#include <vector>

class Dravik_GameManager;

class UIOptions : public dusk::Component, public RebindDialog {
    DUSK_COMPONENT(UIOptions)
public:
    static constexpr int kCustomQuality = 3;

    // ---- set in the level
    std::vector<QualityLevels> qualityLevels;
    bool isMainMenu = false;
    dusk::Ref<dusk::GameObject> OptionsTab;
    dusk::Ref<dusk::GameObject> DuplicateControl;
    dusk::Ref<dusk::Button> ApplyButton, BackButton;
    dusk::Ref<dusk::Slider> volumeSlider, sensitivitySlider;
    dusk::Ref<dusk::Dropdown> resolution, quality, antialiasing, anisotropic, textureQuality, blendWeight, vSync,
        shadowResolution, shadowCascades, shadowProjecion;
    dusk::Ref<dusk::Slider> shadowDistance;
    dusk::Ref<dusk::Toggle> fullscreen;
    dusk::Ref<dusk::Text> shadowDistanceText;

    // ---- found when the component starts
    dusk::Ref<ConfigActionManager> configActions;
    dusk::Ref<Dravik_GameManager> gameManager;
    dusk::Ref<InputController> InputControl;
    std::vector<dusk::Resolution> resolutions;

    // ---- levels (-1 until the control first changes) and change marks
    int qualityLevel = -1, resolutionLevel = -1, antiaLevel = -1, anisoLevel = -1, textureQualityLevel = -1,
        blendWeightLevel = -1, vSyncLevel = -1, shadowResLevel = -1, shadowCasLevel = -1, shadowProjLevel = -1;
    bool m_quality = false, m_resolution = false, m_fullscreen = false, m_antialiasing = false, m_anisotropic = false,
         m_textureQuality = false, m_blendWeight = false, m_vSync = false, m_shadowResolution = false,
         m_shadowCascades = false, m_shadowProjecion = false;
    bool setQuality = false;
    bool updateByConfig = true, firstLoad = true, sectionExist = false;
    std::string RewriteKeycode;

    void start() override;
    void update() override;
    void onDestroy() override;

    // ---- bound to the menu's controls
    void ApplyAllSettings();
    void ApplyGeneral();
    void ApplyGraphic();
    void ApplyControls();
    void OnQualityClick() { setQuality = true; }
    void OnOptionsEnabled();
    void Rewrite();
    void BackRewrite();
    void AskAboutDuplicate(const std::string& keyName) override;

    // ---- change handlers (each takes the control's new value)
    void OnResolutionChange(int option);
    void OnQualityChange(int option);
    void OnAntialiasingChange(int option);
    void OnAnisotropicChange(int option);
    void OnTextureQualityChange(int option);
    void OnBlendWeightChange(int option);
    void OnVSyncChange(int option);
    void OnShadowResolutionChange(int option);
    void OnShadowCascadesChange(int option);
    void OnShadowProjectionChange(int option);
    void OnFullscreenChange(bool on);

    // ---- conversions
    static int DDAntialiasingLevel(int Level);  // sample count → option
    static int DDSCascadesLevel(int Level);     // cascade count → option
    static int BlendWeightOption(int bones);    // bone count → option

    void SetGraphicSettings(int GraphicLevel);
    void UpdateSettings();

private:
    void FindStore();
    void FillResolutions();
    int CurrentResolutionOption() const;
    void RegisterHandlers();
    void ShowEngineSettings();
    void LoadGraphicSection();
    void LoadGeneralSection();
    void WaitForActivation();
    void ClearChangeMarks();
    bool AnyIndividualMark() const;
    void ApplyScreen();
    void ApplyIndividualValues();
    void SaveGraphic();
    void CloseDuplicateDialog();

    bool StoreContains(const std::string& section) const;
    std::optional<std::string> StoreRead(const std::string& section, const std::string& key) const;
    void StoreWrite(const std::string& section, const std::string& key, const std::string& value);
    // A stored number, or no value (with a warning naming the key) when it is missing or is
    // not a number: the control then keeps what it shows.
    std::optional<double> StoreNumber(const std::string& section, const std::string& key) const;
    std::optional<int> StoreInt(const std::string& section, const std::string& key) const;

    bool awaitingTab_ = false;
};
