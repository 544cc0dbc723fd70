/*
 * Connects the option controls with a settings store, the screen and the engine's quality
 * settings. At start it finds the store, fills the resolution list, hooks up the change handlers
 * and then loads values into the controls. From then on a handler records the chosen level and
 * sets a mark (the m_ flags), and the Apply methods send marked values to the engine and write the
 * levels to the store. firstLoad and the level value -1 keep the first values loaded from counting
 * as changes, and the marks are cleared again when the options tab first shows. A quality preset
 * moves the single controls; changing a single control turns the quality to custom.
 */
#include "src/menu/ui_options.h"

#include "src/game/dravik_game_manager.h"
#include "src/input/input_manager.h"
#include "src/menu/slider_value.h"

#include "engine/platform/language.h"
#include "engine/platform/quality_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// A change of a dropdown's level. While loading, the first one only records it; once the
// panel has been shown every change is the player's and is marked, also the first one of a
// control whose shown value happened to need no change while loading.
void recordChange(int& level, bool& mark, int value, bool loading) {
    // A level of -1 counts as nothing recorded yet. While loading, going from -1 to 2 leaves the
    // mark alone, and a further change from 2 to 3 sets it.
    if (level != -1 || !loading) mark = true;
    level = value;
}

// The whole text must be a number, apart from spaces around it: " 12.5 " gives 12.5, "12px" and an
// empty text give nothing.
std::optional<double> parseNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end == ' ') ++end;
    // strtod reads "inf" and "nan" as numbers too; they are refused here so that no control is set
    // to them.
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Stricter than parseNumber: from_chars takes no leading space or plus sign, the end check refuses
// anything left over, and a number too large for int comes back as an error.
std::optional<int> parseInt(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// parseResolution must be able to read this format back, because the dropdown keeps a size only as
// its text.
std::string resolutionText(const dusk::Resolution& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height);
}

// Splits at the first x, so "1920x1080" gives 1920 and 1080. "1920 x 1080" gives nothing, since
// parseInt refuses the spaces.
std::optional<std::pair<int, int>> parseResolution(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = parseInt(text.substr(0, x));
    auto h = parseInt(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

// A panel may lack some of the controls; an empty reference is skipped.
void setDropdown(const dusk::Ref<dusk::Dropdown>& d, int v) {
    if (d) d->setValue(v);
}

}  // namespace

void UIOptions::reflect(dusk::Reflector<UIOptions>& r) {
    using U = UIOptions;
    r.field("qualityLevels", &U::qualityLevels);
    r.field("isMainMenu", &U::isMainMenu);
    r.field("OptionsTab", &U::OptionsTab);
    r.field("DuplicateControl", &U::DuplicateControl);
    r.field("ApplyButton", &U::ApplyButton);
    r.field("BackButton", &U::BackButton);
    r.field("volumeSlider", &U::volumeSlider);
    r.field("sensitivitySlider", &U::sensitivitySlider);
    r.field("resolution", &U::resolution);
    r.field("quality", &U::quality);
    r.field("antialiasing", &U::antialiasing);
    r.field("anisotropic", &U::anisotropic);
    r.field("textureQuality", &U::textureQuality);
    r.field("blendWeight", &U::blendWeight);
    r.field("vSync", &U::vSync);
    r.field("shadowResolution", &U::shadowResolution);
    r.field("shadowCascades", &U::shadowCascades);
    r.field("shadowProjecion", &U::shadowProjecion);
    r.field("shadowDistance", &U::shadowDistance);
    r.field("fullscreen", &U::fullscreen);
    r.field("shadowDistanceText", &U::shadowDistanceText);
    r.field("configActions", &U::configActions);
    r.field("gameManager", &U::gameManager);
    r.field("InputControl", &U::InputControl);
    r.field("qualityLevel", &U::qualityLevel);
    r.field("resolutionLevel", &U::resolutionLevel);
    r.field("antiaLevel", &U::antiaLevel);
    r.field("anisoLevel", &U::anisoLevel);
    r.field("textureQualityLevel", &U::textureQualityLevel);
    r.field("blendWeightLevel", &U::blendWeightLevel);
    r.field("vSyncLevel", &U::vSyncLevel);
    r.field("shadowResLevel", &U::shadowResLevel);
    r.field("shadowCasLevel", &U::shadowCasLevel);
    r.field("shadowProjLevel", &U::shadowProjLevel);
    r.field("m_quality", &U::m_quality);
    r.field("m_resolution", &U::m_resolution);
    r.field("m_fullscreen", &U::m_fullscreen);
    r.field("m_antialiasing", &U::m_antialiasing);
    r.field("m_anisotropic", &U::m_anisotropic);
    r.field("m_textureQuality", &U::m_textureQuality);
    r.field("m_blendWeight", &U::m_blendWeight);
    r.field("m_vSync", &U::m_vSync);
    r.field("m_shadowResolution", &U::m_shadowResolution);
    r.field("m_shadowCascades", &U::m_shadowCascades);
    r.field("m_shadowProjecion", &U::m_shadowProjecion);
    r.field("setQuality", &U::setQuality);
    r.field("updateByConfig", &U::updateByConfig);
    r.field("firstLoad", &U::firstLoad);
    r.field("sectionExist", &U::sectionExist);
    r.field("RewriteKeycode", &U::RewriteKeycode);

    r.method("ApplyAllSettings", &U::ApplyAllSettings);
    r.method("ApplyGeneral", &U::ApplyGeneral);
    r.method("ApplyGraphic", &U::ApplyGraphic);
    r.method("ApplyControls", &U::ApplyControls);
    r.method("OnQualityClick", &U::OnQualityClick);
    r.method("OnOptionsEnabled", &U::OnOptionsEnabled);
    r.method("Rewrite", &U::Rewrite);
    r.method("BackRewrite", &U::BackRewrite);
    r.method("AskAboutDuplicate", &U::AskAboutDuplicate);
    r.method("OnResolutionChange", &U::OnResolutionChange);
    r.method("OnQualityChange", &U::OnQualityChange);
    r.method("OnAntialiasingChange", &U::OnAntialiasingChange);
    r.method("OnAnisotropicChange", &U::OnAnisotropicChange);
    r.method("OnTextureQualityChange", &U::OnTextureQualityChange);
    r.method("OnBlendWeightChange", &U::OnBlendWeightChange);
    r.method("OnVSyncChange", &U::OnVSyncChange);
    r.method("OnShadowResolutionChange", &U::OnShadowResolutionChange);
    r.method("OnShadowCascadesChange", &U::OnShadowCascadesChange);
    r.method("OnShadowProjectionChange", &U::OnShadowProjectionChange);
    r.method("OnFullscreenChange", &U::OnFullscreenChange);
    r.method("SetGraphicSettings", &U::SetGraphicSettings);
}

// ---- start-up ------------------------------------------------------------------------------

void UIOptions::start() {
    // The order matters. The resolution list is filled before the handlers are hooked up, so
    // choosing the current size does not reach them. The handlers must be there before
    // UpdateSettings, because they are what copies the loaded values into the level fields that
    // are saved later.
    resolutions = engine().system<dusk::Screen>().resolutions();
    if (resolution) resolution->clearOptions();
    updateByConfig = firstLoad = true;
    FindStore();
    FillResolutions();
    RegisterHandlers();
    UpdateSettings();
}

void UIOptions::FindStore() {
    dusk::GameObject* manager = engine().find("GAMEMANAGER");
    if (!manager) manager = engine().find("MENUMANAGER");
    if (!manager) {
        dusk::Debug::LogError("Cannot find GAMEMANAGER GameObject!");
        return;
    }
    InputControl = manager->getComponent<InputController>();
    // The front-end's store wins, and gameManager is emptied with it. The store helpers below test
    // configActions first, so they all talk to the same store.
    if (auto* front = manager->getComponent<ConfigActionManager>()) {
        configActions = front;
        gameManager = nullptr;
    } else if (auto* gm = manager->getComponent<Dravik_GameManager>()) {
        gameManager = gm;
    }
}

void UIOptions::FillResolutions() {
    if (!resolution) return;
    std::vector<std::string> texts;
    // Runs through the list backwards and keeps one row for each text, as entries of equal size
    // would read the same: 1280x720, 1920x1080, 1920x1080 becomes 1920x1080, 1280x720. A row
    // number is therefore no index into resolutions, and later code gets the size from the row's
    // text.
    for (auto it = resolutions.rbegin(); it != resolutions.rend(); ++it) {
        std::string text = resolutionText(*it);
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    }
    resolution->addOptions(texts);
    resolution->setValue(CurrentResolutionOption());
}

// Compares the size read from each row's text with the screen's. If none fits, as with a window of
// an unlisted size, the first row is returned.
int UIOptions::CurrentResolutionOption() const {
    if (!resolution) return 0;
    const auto& screen = engine().system<dusk::Screen>();
    for (int i = 0; i < static_cast<int>(resolution->options.size()); ++i) {
        auto size = parseResolution(resolution->optionText(i));
        if (size && size->first == screen.width() && size->second == screen.height()) return i;
    }
    return 0;
}

void UIOptions::RegisterHandlers() {
    dusk::Ref<UIOptions> self(this);
    auto hook = [&self](const dusk::Ref<dusk::Dropdown>& d, void (UIOptions::*handler)(int)) {
        if (!d) return;
        // The listener holds copies of self and handler because it is called after this function's
        // locals are gone. A value that is not an int is dropped.
        d->onValueChanged.addListener([self, handler](const dusk::Value& v) {
            if (self && v.isInt()) (self.get()->*handler)(v.asInt());
        });
    };
    hook(resolution, &UIOptions::OnResolutionChange);
    hook(quality, &UIOptions::OnQualityChange);
    hook(antialiasing, &UIOptions::OnAntialiasingChange);
    hook(anisotropic, &UIOptions::OnAnisotropicChange);
    hook(textureQuality, &UIOptions::OnTextureQualityChange);
    hook(blendWeight, &UIOptions::OnBlendWeightChange);
    hook(vSync, &UIOptions::OnVSyncChange);
    hook(shadowResolution, &UIOptions::OnShadowResolutionChange);
    hook(shadowCascades, &UIOptions::OnShadowCascadesChange);
    hook(shadowProjecion, &UIOptions::OnShadowProjectionChange);
    if (fullscreen) {
        fullscreen->onValueChanged.addListener([self](const dusk::Value& v) {
            if (self && v.isBool()) self->OnFullscreenChange(v.asBool());
        });
    }
}

void UIOptions::onDestroy() {
    for (auto* d : {&resolution, &quality, &antialiasing, &anisotropic, &textureQuality, &blendWeight, &vSync,
                    &shadowResolution, &shadowCascades, &shadowProjecion})
        if (*d) (*d)->onValueChanged.removeAllListeners();
}

// ---- loading -------------------------------------------------------------------------------

void UIOptions::UpdateSettings() {
    // The store's graphics section is read once: whichever store is present clears updateByConfig
    // after looking, whether or not the section was there.
    if (isMainMenu) {
        if (configActions && updateByConfig) {
            if (StoreContains("Graphic")) {
                dusk::Debug::Log("Contains");
                LoadGraphicSection();
            } else {
                dusk::Debug::Log("Contains false");
            }
            updateByConfig = false;
        }
        if (gameManager && updateByConfig) {
            if (StoreContains("Graphic")) LoadGraphicSection();
            updateByConfig = false;
        }
    } else {
        // In a level the graphics controls keep what the level gave them.
        sectionExist = false;
    }
    // start sets updateByConfig and only the main-menu branch clears it. The engine's values are
    // thus shown in a menu whose store gave no usable graphics section, while in a level the flag
    // is still set and the controls stay as they are.
    if (!updateByConfig && !sectionExist) ShowEngineSettings();
    LoadGeneralSection();
    // Lets WaitForActivation, called from update, act once when the tab becomes visible.
    awaitingTab_ = true;
}

// GraphicQuality decides whether the section counts. If it is missing or not a whole number,
// sectionExist is not set here and UpdateSettings can fall back to the engine's values.
void UIOptions::LoadGraphicSection() {
    std::optional<int> g = StoreInt("Graphic", "GraphicQuality");
    if (!g) return;
    sectionExist = true;
    if (*g != kCustomQuality) {
        setDropdown(quality, *g);
        // Called directly as well, because a dropdown that already stands at this level has no
        // change to report to OnQualityChange.
        SetGraphicSettings(*g);
        firstLoad = false;
        if (configActions) dusk::Debug::Log("Set Graphic Quality");
        return;
    }
    setDropdown(quality, kCustomQuality);
    // Most keys hold the dropdown's row. Antialiasing and ShadowCascades hold the engine's number
    // and need convert: a stored 8 for antialiasing becomes row 3. A missing or unreadable key
    // leaves its control alone.
    auto load = [this](const dusk::Ref<dusk::Dropdown>& d, const char* key, int (*convert)(int)) {
        if (!d) return;
        if (std::optional<int> v = StoreInt("Graphic", key)) d->setValue(convert ? convert(*v) : *v);
    };
    load(antialiasing, "Antialiasing", &UIOptions::DDAntialiasingLevel);
    load(anisotropic, "Anisotropic", nullptr);
    load(textureQuality, "TextureQuality", nullptr);
    load(blendWeight, "BlendWeight", nullptr);
    load(vSync, "VSync", nullptr);
    load(shadowResolution, "ShadowResolution", nullptr);
    load(shadowCascades, "ShadowCascades", &UIOptions::DDSCascadesLevel);
    load(shadowProjecion, "ShadowProjecion", nullptr);
    if (shadowDistance) {
        if (std::optional<int> d = StoreInt("Graphic", "ShadowDistance")) shadowDistance->setValue(static_cast<float>(*d));
    }
    ApplyGraphic();
    firstLoad = false;
    if (configActions) dusk::Debug::Log("Set Values Quality");
}

void UIOptions::ShowEngineSettings() {
    const auto& q = engine().system<dusk::QualitySettings>();
    // A dropdown standing at custom is left there. This comes before the single controls because a
    // change of quality runs OnQualityChange, which moves them to the preset; the lines below then
    // put the engine's real values over it.
    if (quality && quality->value() != kCustomQuality) quality->setValue(q.qualityLevel());
    setDropdown(resolution, CurrentResolutionOption());
    setDropdown(antialiasing, DDAntialiasingLevel(q.antiAliasing()));
    setDropdown(shadowCascades, DDSCascadesLevel(q.shadowCascades()));
    setDropdown(blendWeight, BlendWeightOption(static_cast<int>(q.blendWeights())));
    setDropdown(anisotropic, static_cast<int>(q.anisotropicFiltering()));
    setDropdown(textureQuality, q.masterTextureLimit());
    setDropdown(vSync, q.vSyncCount());
    setDropdown(shadowResolution, static_cast<int>(q.shadowResolution()));
    setDropdown(shadowProjecion, static_cast<int>(q.shadowProjection()));
    if (shadowDistance) shadowDistance->setValue(q.shadowDistance());
    if (fullscreen) fullscreen->setIsOn(engine().system<dusk::Screen>().fullScreen());
}

void UIOptions::LoadGeneralSection() {
    // Without the section there is nothing to load, and returning here avoids a warning for each
    // key.
    if (!StoreContains("Game")) return;
    if (volumeSlider) {
        if (auto v = StoreNumber("Game", "Volume")) volumeSlider->setValue(static_cast<float>(*v));
    }
    if (sensitivitySlider) {
        if (auto v = StoreNumber("Game", "Sensitivity")) sensitivitySlider->setValue(static_cast<float>(*v));
    }
}

// The wait for the options tab, checked once a frame. Not a timed sequence: a level may hide
// the HUD (and so this object) for its opening, which would end a sequence for good.
void UIOptions::WaitForActivation() {
    // Acts once, in the first frame the tab is visible. The marks cleared here may come from
    // loading; with firstLoad off as well, each later change of a dropdown is marked as the
    // player's.
    if (!awaitingTab_ || !OptionsTab || !OptionsTab->activeInHierarchy()) return;
    awaitingTab_ = false;
    firstLoad = false;
    m_quality = m_fullscreen = m_antialiasing = m_anisotropic = m_textureQuality = m_blendWeight = m_vSync =
        m_shadowResolution = m_shadowCascades = m_shadowProjecion = false;
}

void UIOptions::OnOptionsEnabled() {
    m_quality = m_fullscreen = m_antialiasing = m_anisotropic = m_textureQuality = m_blendWeight = m_vSync =
        m_shadowResolution = m_shadowCascades = m_shadowProjecion = false;
}

// ---- each frame ----------------------------------------------------------------------------

bool UIOptions::AnyIndividualMark() const {
    // Resolution and fullscreen are left out because no preset contains them, so changing them
    // must not turn the quality to custom.
    return m_antialiasing || m_anisotropic || m_textureQuality || m_blendWeight || m_vSync || m_shadowResolution ||
           m_shadowCascades || m_shadowProjecion;
}

void UIOptions::update() {
    if (shadowDistanceText && shadowDistance)
        shadowDistanceText->text = SliderValue::DecimalText(shadowDistance->value());
    // A preset moves the single controls and so can mark them too. m_quality tells that case
    // apart; without the test, choosing a preset would jump straight to custom.
    if (!m_quality && !firstLoad && AnyIndividualMark()) {
        setDropdown(quality, kCustomQuality);
        // Set here too, so that the level is right even if there is no quality dropdown to report
        // the change.
        qualityLevel = kCustomQuality;
    }
    WaitForActivation();
}

// ---- change handlers -----------------------------------------------------------------------

void UIOptions::OnResolutionChange(int option) { recordChange(resolutionLevel, m_resolution, option, firstLoad); }
// The handlers that use recordChange store the dropdown's row unchanged. Antialiasing and shadow
// cascades store the engine's number instead and have their own handlers.
void UIOptions::OnAnisotropicChange(int option) { recordChange(anisoLevel, m_anisotropic, option, firstLoad); }
void UIOptions::OnTextureQualityChange(int option) { recordChange(textureQualityLevel, m_textureQuality, option, firstLoad); }
void UIOptions::OnBlendWeightChange(int option) { recordChange(blendWeightLevel, m_blendWeight, option, firstLoad); }
void UIOptions::OnVSyncChange(int option) { recordChange(vSyncLevel, m_vSync, option, firstLoad); }
void UIOptions::OnShadowResolutionChange(int option) { recordChange(shadowResLevel, m_shadowResolution, option, firstLoad); }
void UIOptions::OnShadowProjectionChange(int option) { recordChange(shadowProjLevel, m_shadowProjecion, option, firstLoad); }

void UIOptions::OnAntialiasingChange(int option) {
    static constexpr int kSamples[] = {0, 2, 4, 8};
    // Has to come before antiaLevel is overwritten, since -1 is what shows that nothing was
    // recorded yet.
    if (antiaLevel != -1 || !firstLoad) m_antialiasing = true;
    // Row 2 is stored as 4 samples. A row outside the table leaves the level as it was.
    if (option >= 0 && option <= 3) antiaLevel = kSamples[option];
}

void UIOptions::OnShadowCascadesChange(int option) {
    if (shadowCasLevel != -1 || !firstLoad) m_shadowCascades = true;
    // Rows 0, 1 and 2 stand for 0, 2 and 4 cascades.
    if (option >= 0 && option <= 2) shadowCasLevel = option * 2;
}

// Marks even while loading; WaitForActivation clears that mark. The value is not needed, because
// ApplyScreen reads the toggle itself.
void UIOptions::OnFullscreenChange(bool) { m_fullscreen = true; }

void UIOptions::OnQualityChange(int option) {
    // Tested before SetGraphicSettings, which may write qualityLevel. The first level recorded is
    // not marked, and neither is custom, which update sets by itself when a single control
    // changes.
    if (qualityLevel != -1 && option != kCustomQuality) m_quality = true;
    SetGraphicSettings(option);
    // SetGraphicSettings records the level only if a preset fits, so this line is what keeps a
    // choice without one, such as custom.
    qualityLevel = option;
}

void UIOptions::SetGraphicSettings(int GraphicLevel) {
    // Presets are found by the text of the dropdown's row and not by its number, so a preset's
    // QualityName must equal that text. If none does, the controls stay as they are.
    const std::string name = quality ? quality->optionText(GraphicLevel) : std::string();
    for (const QualityLevels& preset : qualityLevels) {
        if (preset.QualityName != name) continue;
        qualityLevel = GraphicLevel;
        // A preset's values are used as rows directly, without the conversions below: its
        // antialiasing value must be a row from 0 to 3, not a number of samples. Each dropdown
        // that changes here runs its own handler, which records the level.
        setDropdown(antialiasing, static_cast<int>(preset.Antialiasing));
        setDropdown(anisotropic, static_cast<int>(preset.Anisotropic));
        setDropdown(textureQuality, static_cast<int>(preset.TextureQuality));
        setDropdown(blendWeight, static_cast<int>(preset.BlendWeight));
        setDropdown(vSync, static_cast<int>(preset.VSync));
        setDropdown(shadowResolution, static_cast<int>(preset.ShadowResolution));
        setDropdown(shadowCascades, static_cast<int>(preset.ShadowCascades));
        setDropdown(shadowProjecion, static_cast<int>(preset.ShadowProjecion));
        if (shadowDistance) shadowDistance->setValue(static_cast<float>(preset.ShadowDistance));
    }
}

// ---- conversions ---------------------------------------------------------------------------

int UIOptions::DDAntialiasingLevel(int Level) {
    // The way back from kSamples in OnAntialiasingChange: 4 samples give row 2. Any number not
    // listed shows as the first row.
    switch (Level) {
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return 0;
    }
}

// Undoes the doubling in OnShadowCascadesChange: 4 cascades give row 2, and a number other than 2
// or 4 gives row 0.
int UIOptions::DDSCascadesLevel(int Level) {
    if (Level == 4) return 2;
    if (Level == 2) return 1;
    return 0;
}

// One bone gives row 0, two give row 1, four or more give row 2. ApplyIndividualValues goes the
// other way with its kBones table.
int UIOptions::BlendWeightOption(int bones) {
    if (bones >= 4) return 2;
    return bones == 2 ? 1 : 0;
}

// ---- applying ------------------------------------------------------------------------------

void UIOptions::ApplyAllSettings() {
    ApplyGeneral();
    ApplyGraphic();
    ApplyControls();
}

void UIOptions::ApplyGeneral() {
    if (volumeSlider) StoreWrite("Game", "Volume", SliderValue::DecimalText(volumeSlider->value()));
    if (sensitivitySlider) StoreWrite("Game", "Sensitivity", SliderValue::DecimalText(sensitivitySlider->value()));
    // Comes after both writes, and goes to the same store that took them.
    if (configActions) configActions->Refresh();
    else if (gameManager) gameManager->Refresh();
}

void UIOptions::ApplyGraphic() {
    ApplyScreen();
    auto& q = engine().system<dusk::QualitySettings>();
    if (m_quality && setQuality) {
        q.setQualityLevel(qualityLevel);
        setQuality = m_quality = false;
        // Choosing a preset also marked the single controls it moved. The engine has just been
        // given the whole level, so these marks are dropped and the values are not sent again one
        // by one.
        m_antialiasing = m_anisotropic = m_textureQuality = m_blendWeight = m_vSync = m_shadowResolution =
            m_shadowCascades = m_shadowProjecion = false;
    } else if (!m_quality) {
        ApplyIndividualValues();
    }
    // Saves the recorded levels on every call, whichever branch ran.
    SaveGraphic();
}

void UIOptions::ApplyScreen() {
    auto& screen = engine().system<dusk::Screen>();
    const bool full = fullscreen && fullscreen->isOn();
    // With a new resolution as well, the switch is left to setResolution below, which takes the
    // fullscreen state along, so the screen is changed once and not twice.
    if (m_fullscreen && !m_resolution) {
        dusk::Debug::Log("fullscreen Set");
        screen.setFullScreen(full);
        m_fullscreen = false;
    }
    if (m_resolution) {
        dusk::Debug::Log("resolution Set");
        // The size comes from the row's text, since rows do not match the resolutions list. If
        // there is no dropdown or the text cannot be read, the screen keeps its size.
        if (auto size = resolution ? parseResolution(resolution->optionText(resolution->value())) : std::nullopt)
            screen.setResolution(size->first, size->second, full);
        m_resolution = false;
    }
}

// Sends only the marked values and clears each mark as it goes, so that the next Apply does not
// set an unchanged value again.
void UIOptions::ApplyIndividualValues() {
    auto& q = engine().system<dusk::QualitySettings>();
    if (m_anisotropic) {
        // The clamp keeps the cast inside the enum's range; a level still at -1, with nothing
        // recorded, becomes 0.
        q.setAnisotropicFiltering(static_cast<dusk::AnisotropicFiltering>(std::clamp(anisoLevel, 0, 2)));
        m_anisotropic = false;
    }
    if (m_blendWeight) {
        static constexpr dusk::BlendWeights kBones[] = {dusk::BlendWeights::OneBone, dusk::BlendWeights::TwoBones,
                                                        dusk::BlendWeights::FourBones};
        // A table and not a cast, because the rows do not count bones: row 2 means four.
        q.setBlendWeights(kBones[std::clamp(blendWeightLevel, 0, 2)]);
        m_blendWeight = false;
    }
    if (m_shadowResolution) {
        q.setShadowResolution(static_cast<dusk::ShadowResolution>(std::clamp(shadowResLevel, 0, 3)));
        m_shadowResolution = false;
    }
    if (m_shadowProjecion) {
        q.setShadowProjection(static_cast<dusk::ShadowProjection>(std::clamp(shadowProjLevel, 0, 1)));
        m_shadowProjecion = false;
    }
    if (m_antialiasing) {
        // Already a number of samples, converted in OnAntialiasingChange, so it goes to the engine
        // as it is.
        q.setAntiAliasing(antiaLevel);
        m_antialiasing = false;
    }
    if (m_textureQuality) {
        q.setMasterTextureLimit(textureQualityLevel);
        m_textureQuality = false;
    }
    if (m_vSync) {
        q.setVSyncCount(vSyncLevel);
        m_vSync = false;
    }
    if (m_shadowCascades) {
        q.setShadowCascades(shadowCasLevel);
        m_shadowCascades = false;
    }
    // The slider has no mark, so its distance is sent on every call.
    if (shadowDistance) q.setShadowDistance(shadowDistance->value());
}

// Writes the level fields and not the controls. Antialiasing and ShadowCascades go out as the
// engine's numbers, which LoadGraphicSection turns back into rows: antialiasing row 3 is saved as
// 8 and loaded as row 3.
void UIOptions::SaveGraphic() {
    StoreWrite("Graphic", "GraphicQuality", std::to_string(qualityLevel));
    StoreWrite("Graphic", "Antialiasing", std::to_string(antiaLevel));
    StoreWrite("Graphic", "Anisotropic", std::to_string(anisoLevel));
    StoreWrite("Graphic", "TextureQuality", std::to_string(textureQualityLevel));
    StoreWrite("Graphic", "BlendWeight", std::to_string(blendWeightLevel));
    StoreWrite("Graphic", "VSync", std::to_string(vSyncLevel));
    StoreWrite("Graphic", "ShadowResolution", std::to_string(shadowResLevel));
    StoreWrite("Graphic", "ShadowCascades", std::to_string(shadowCasLevel));
    StoreWrite("Graphic", "ShadowProjecion", std::to_string(shadowProjLevel));
    StoreWrite("Graphic", "ShadowDistance",
               shadowDistance ? SliderValue::DecimalText(shadowDistance->value()) : std::string("-1"));
}

void UIOptions::ApplyControls() {
    // Inputs are refreshed only when the store is a level's game manager; with the front-end's
    // store gameManager is empty and nothing happens.
    if (!gameManager) return;
    if (auto* lookup = gameManager->gameObject().getComponent<InputManager>()) lookup->RefreshInputs();
}

// ---- the duplicate-key dialog --------------------------------------------------------------

void UIOptions::AskAboutDuplicate(const std::string& keyName) {
    if (DuplicateControl) {
        DuplicateControl->setActive(true);
        // The message is expected on the dialog's first child. For the key "E" it reads: Input key
        // "E" is already defined.
        if (dusk::GameObject* line = DuplicateControl->child(0))
            if (auto* text = line->getComponent<dusk::Text>()) text->text = dusk::fillText(dusk::playerText("Input key \"{0}\" is already defined"), {keyName});
    }
    // Kept because the answer comes later, through Rewrite, which takes no argument.
    RewriteKeycode = keyName;
    // Apply and Back stay locked until the player answers. Both answers, Rewrite and BackRewrite,
    // end in CloseDuplicateDialog, which unlocks them.
    if (ApplyButton) ApplyButton->interactable = false;
    if (BackButton) BackButton->interactable = false;
}

void UIOptions::CloseDuplicateDialog() {
    if (DuplicateControl) DuplicateControl->setActive(false);
    if (ApplyButton) ApplyButton->interactable = true;
    if (BackButton) BackButton->interactable = true;
}

void UIOptions::Rewrite() {
    // Passes on the key remembered by AskAboutDuplicate.
    if (InputControl) InputControl->Rewrite(RewriteKeycode);
    CloseDuplicateDialog();
}

void UIOptions::BackRewrite() {
    if (InputControl) InputControl->BackRewrite();
    CloseDuplicateDialog();
}

// ---- the store -----------------------------------------------------------------------------

bool UIOptions::StoreContains(const std::string& section) const {
    // configActions comes first here, in StoreRead and in StoreWrite, so that reading and writing
    // use one store. With no store at all, no section exists.
    if (configActions) return configActions->ContainsSection(section);
    return gameManager && gameManager->ContainsSection(section);
}

std::optional<std::string> UIOptions::StoreRead(const std::string& section, const std::string& key) const {
    if (configActions) return configActions->Deserialize(section, key);
    if (gameManager) return gameManager->Deserialize(section, key);
    return std::nullopt;
}

// With no store the value is dropped without a message.
void UIOptions::StoreWrite(const std::string& section, const std::string& key, const std::string& value) {
    if (configActions) configActions->Serialize(section, key, value);
    else if (gameManager) gameManager->Serialize(section, key, value);
}

// Tells a missing value from an unreadable one in the warning. Both give nullopt, on which the
// callers skip setValue, and that is how the control keeps its value.
std::optional<double> UIOptions::StoreNumber(const std::string& section, const std::string& key) const {
    std::optional<std::string> text = StoreRead(section, key);
    std::optional<double> v = text ? parseNumber(*text) : std::nullopt;
    if (!v)
        dusk::Debug::LogWarning("Options: \"" + section + "\"/\"" + key + "\" " +
                                (text ? "is not a number (\"" + *text + "\")" : std::string("is missing")) +
                                "; the control keeps its value");
    return v;
}

std::optional<int> UIOptions::StoreInt(const std::string& section, const std::string& key) const {
    std::optional<double> v = StoreNumber(section, key);
    // "4" and "4.0" both give 4, while "2.5" is refused with a warning. The limit of 1e9 keeps the
    // cast within a 32-bit int, as converting a larger number would be undefined.
    if (v && *v == std::floor(*v) && std::abs(*v) < 1e9) return static_cast<int>(*v);
    if (v) dusk::Debug::LogWarning("Options: \"" + section + "\"/\"" + key + "\" is not a whole number");
    return std::nullopt;
}
