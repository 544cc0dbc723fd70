// The options menu: loading from the config store (presets, "Custom", no section, bad
// numbers), the -1 rule for settings never changed, marking only later changes, turning
// the preset "Custom", what Apply gives the engine and writes, the resolution list, the
// duplicate-key dialog's handlers, and the slider label's rounding.
#include "tests/src/menu/options/options_scene.h"

#include "src/menu/option_stepper.h"
#include "src/menu/slider_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dusk::LogLevel;
using options_test::OptionsScene;
using Store = OptionsScene::Store;

// No config file exists here, so the menu starts from the engine's own level 2. The tab is opened
// first because a change made during the load would not be marked.
TEST(Options, OneGraphicsChangeTurnsThePresetCustomAndApplyStoresIt) {
    OptionsScene s;
    s.build();
    s.open();
    EXPECT_EQ(s.options->qualityLevel, 2) << "the engine's level is shown";
    EXPECT_FALSE(s.options->m_shadowResolution);
    s.options->shadowResolution->setValue(3);
    // Gives the menu a frame to react to the change before the preset is read.
    s.step();
    EXPECT_EQ(s.options->quality->value(), UIOptions::kCustomQuality);
    EXPECT_EQ(s.options->quality->optionText(s.options->quality->value()), "Custom");
    EXPECT_EQ(s.options->qualityLevel, 3);
    s.options->ApplyAllSettings();
    EXPECT_EQ(s.stored("GraphicQuality"), "3");
    EXPECT_EQ(s.stored("ShadowResolution"), "3");
    // Nobody touched this control: High shows position 2, and that is written as 4 samples.
    EXPECT_EQ(s.stored("Antialiasing"), "4") << "the shown engine values were recorded";
    EXPECT_EQ(s.quality().shadowResolution(), dusk::ShadowResolution::VeryHigh);
    EXPECT_EQ(s.quality().qualityLevel(), 2) << "an individual change leaves the engine's level";
    EXPECT_FALSE(s.options->m_shadowResolution) << "Apply consumes the mark";
}

TEST(Options, WithoutAGraphicSectionUnchangedSettingsAreWrittenAsMinusOne) {
    OptionsScene s;
    s.build();
    s.open();
    s.options->ApplyGraphic();
    // The engine's High level matches the preset for every value but the texture limit (0,
    // which the dropdown already showed) and the full-screen state.
    EXPECT_EQ(s.stored("GraphicQuality"), "2");
    // The level starts at -1 and is replaced when the dropdown reports a change. Going from
    // position 0 to position 0 reports none, so -1 reaches the file.
    EXPECT_EQ(s.stored("TextureQuality"), "-1");
    EXPECT_EQ(s.stored("Anisotropic"), "2");
    EXPECT_EQ(s.stored("ShadowCascades"), "4");
    EXPECT_EQ(s.stored("ShadowDistance"), "70");
    EXPECT_TRUE(s.logged(LogLevel::Info, "Contains false"));
}

// The inner block destroys the first scene before the second is built, so the second one loads
// only from the text written for it.
TEST(Options, AntiAliasingFourTimesIsStoredAsFourSamplesAndLoadsBack) {
    {
        OptionsScene s;
        s.build();
        s.open();
        // High already shows position 2, so the test moves away first; setting 2 directly would be
        // no change at all.
        s.options->antialiasing->setValue(0);
        s.options->antialiasing->setValue(2);
        s.step();
        s.options->ApplyGraphic();
        EXPECT_EQ(s.stored("Antialiasing"), "4");
        EXPECT_EQ(s.quality().antiAliasing(), 4);
        // The value is back where it began, yet the preset is stored as custom, because the change
        // counts and not the difference.
        EXPECT_EQ(s.stored("GraphicQuality"), "3");
    }
    OptionsScene s;
    s.data.writeConfig("GameConfig", "[Graphic]\nGraphicQuality \"3\"\nAntialiasing \"4\"\nShadowCascades \"2\"\n"
                                     "ShadowDistance \"55\"\n");
    s.build();
    // The stored counts are turned back into positions: 4 samples into 2 and 2 cascades into 1.
    EXPECT_EQ(s.options->antialiasing->value(), 2);
    EXPECT_EQ(s.options->shadowCascades->value(), 1);
    EXPECT_TRUE(s.logged(LogLevel::Info, "Set Values Quality"));
}

TEST(Options, LoadingACustomSettingChangesOnlyTheEnginesShadowDistance) {
    OptionsScene s;
    s.data.writeConfig("GameConfig",
                       "[Graphic]\nGraphicQuality \"3\"\nAntialiasing \"0\"\nAnisotropic \"0\"\nTextureQuality \"2\"\n"
                       "BlendWeight \"0\"\nVSync \"0\"\nShadowResolution \"0\"\nShadowCascades \"0\"\n"
                       "ShadowProjecion \"0\"\nShadowDistance \"55\"\n");
    // Taken before build, so that comparing the whole set afterwards proves the other settings
    // untouched, although the file asks for different ones.
    const dusk::QualityValues before = s.quality().values();
    s.build();
    EXPECT_EQ(s.options->quality->value(), 3);
    EXPECT_EQ(s.options->textureQuality->value(), 2);
    EXPECT_FLOAT_EQ(s.quality().shadowDistance(), 55.0f);
    dusk::QualityValues expected = before;
    expected.shadowDistance = 55.0f;
    EXPECT_EQ(s.quality().values(), expected);
    // With a stored custom setting the load is over after build, though the tab was not shown.
    // Without a config file it waits for the tab.
    EXPECT_FALSE(s.options->firstLoad);
}

TEST(Options, LoadingAPresetShowsItAndLeavesTheEngineForApply) {
    OptionsScene s;
    s.data.writeConfig("GameConfig", "[Graphic]\nGraphicQuality \"0\"\n");
    s.build();
    EXPECT_EQ(s.options->quality->value(), 0);
    // The 20 here and the 1 below come from the Low entry of presets(), so the controls follow the
    // preset table while the engine stays at level 2.
    EXPECT_EQ(s.options->shadowDistance->value(), 20.0f);
    EXPECT_EQ(s.options->textureQuality->value(), 1);
    EXPECT_EQ(s.quality().qualityLevel(), 2);
    EXPECT_TRUE(s.logged(LogLevel::Info, "Set Graphic Quality"));
}

TEST(Options, APresetReachesTheEngineOnlyAfterTheQualityDropdownWasClicked) {
    // Both runs mark the choice and store "0", but only the one that called OnQualityClick moves
    // the engine from level 2 to 0.
    for (bool clicked : {false, true}) {
        OptionsScene s;
        s.build();
        s.open();
        if (clicked) s.options->OnQualityClick();
        s.options->quality->setValue(0);
        // This frame is the menu's chance to turn the preset "Custom", which a preset pick must
        // not cause.
        s.step();
        EXPECT_TRUE(s.options->m_quality);
        EXPECT_EQ(s.options->quality->value(), 0) << "a preset is no custom setting";
        s.options->ApplyGraphic();
        EXPECT_EQ(s.quality().qualityLevel(), clicked ? 0 : 2);
        EXPECT_EQ(s.stored("GraphicQuality"), "0");
    }
}

TEST(Options, TheLoadEndsWhenTheTabFirstShowsAlsoAfterTheMenuWasHidden) {
    OptionsScene s;
    s.build();
    // A level's opening hides the HUD, and the options with it, for a while.
    s.options->gameObject().setActive(false);
    s.step(3);
    s.options->gameObject().setActive(true);
    s.step();
    // Several frames and a hide and show of the whole menu have passed, but the tab's own active
    // flag was still off, so the load has to be open.
    EXPECT_TRUE(s.options->firstLoad);
    s.open();
    EXPECT_FALSE(s.options->firstLoad);
}

TEST(Options, OnlyChangesAfterTheFirstAreMarked) {
    OptionsScene s;
    s.build(Store::Menu, false);  // graphics keep their level values
    EXPECT_EQ(s.options->vSyncLevel, -1);
    // The tab is still hidden, so the level just goes from -1 to 1. The second change finds a
    // recorded level and sets the mark.
    s.options->vSync->setValue(1);
    EXPECT_EQ(s.options->vSyncLevel, 1);
    EXPECT_FALSE(s.options->m_vSync) << "the first change only records the value";
    s.options->vSync->setValue(2);
    EXPECT_TRUE(s.options->m_vSync);
    // Clears the mark but not the setting, so that marks count from this point on.
    s.options->OnOptionsEnabled();
    EXPECT_FALSE(s.options->m_vSync);
    // Once the panel has been shown, a change is the player's, the first one too: a control
    // that loading left at -1 must not swallow it.
    s.open();
    EXPECT_EQ(s.options->textureQualityLevel, -1);
    s.options->textureQuality->setValue(1);
    EXPECT_TRUE(s.options->m_textureQuality);
    s.step();
    EXPECT_EQ(s.options->quality->value(), UIOptions::kCustomQuality);
}

TEST(Options, TheResolutionListHasEachSizeOnceAndShowsTheCurrentOne) {
    OptionsScene s;
    // Has to come before build, which fills the list. The two 1280x720 modes differ only in
    // refresh rate and give one entry, and the order is turned round so that the largest size
    // comes first.
    s.screen().setResolutions({{800, 600, 60}, {1280, 720, 60}, {1280, 720, 75}, {1920, 1080, 60}});
    s.screen().reportSize(1280, 720);
    s.build();
    std::vector<std::string> shown;
    for (auto& o : s.options->resolution->options) shown.push_back(o.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"1920x1080", "1280x720", "800x600"}));
    EXPECT_EQ(s.options->resolution->value(), 1);
    s.open();
    // Position 0 is 1920x1080, the last mode given above, because the list is reversed.
    s.options->resolution->setValue(0);
    s.options->fullscreen->setIsOn(true);
    s.options->ApplyGraphic();
    EXPECT_EQ(s.screen().width(), 1920);
    EXPECT_TRUE(s.screen().fullScreen());
    EXPECT_TRUE(s.logged(LogLevel::Info, "resolution Set"));
    EXPECT_FALSE(s.logged(LogLevel::Info, "fullscreen Set")) << "the resolution carries the full-screen state";
}

TEST(Options, GeneralSettingsLoadAndApplyThroughTheStore) {
    OptionsScene s;
    s.data.writeConfig("GameConfig", "[Game]\nVolume \"0.25\"\nSensitivity \"loud\"\n");
    s.build();
    EXPECT_FLOAT_EQ(s.options->volumeSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(s.options->sensitivitySlider->value(), 15.0f) << "a word keeps the slider's value";
    EXPECT_TRUE(s.logged(LogLevel::Warning,
                         "Options: \"Game\"/\"Sensitivity\" is not a number (\"loud\"); the control keeps its value"));
    s.options->volumeSlider->setValue(0.5f);
    s.options->ApplyGeneral();
    EXPECT_EQ(s.stored("Volume"), "0.5");
    // The unreadable word is replaced in the file by the value the slider kept, written without
    // decimals.
    EXPECT_EQ(s.stored("Sensitivity"), "15");
    EXPECT_TRUE(s.front->GetRefreshStatus());
}

TEST(Options, InALevelApplyGoesThroughTheGameManagerAndReloadsTheBindings) {
    OptionsScene s;
    s.data.writeConfig("GameConfig", "[Input]\nUse \"E\"\n\n[Game]\nVolume \"1\"\nSensitivity \"15\"\n");
    s.build(Store::Level);
    s.step();
    EXPECT_EQ(s.options->gameManager.get(), s.manager);
    // Changes the stored key from E to F. The lookup is asked only after ApplyAllSettings, which
    // has to make it read the bindings again.
    s.manager->Serialize("Input", "Use", "F");
    s.options->ApplyAllSettings();
    EXPECT_EQ(s.lookup->GetInput("Use"), std::optional<std::string>("F"));
    EXPECT_TRUE(s.manager->GetRefreshStatus());
    // The file had no graphic settings, so this line was added by the apply, through the manager
    // instead of the menu's front-end.
    EXPECT_EQ(s.stored("GraphicQuality"), "2");
}

TEST(Options, WithoutAManagerNothingIsLoadedOrSaved) {
    OptionsScene s;
    s.build(Store::None);
    EXPECT_TRUE(s.logged(LogLevel::Error, "Cannot find GAMEMANAGER GameObject!"));
    s.options->ApplyAllSettings();
    // Apply without a store must not even create the file.
    EXPECT_EQ(s.file(), "<missing>");
}

TEST(Options, TheDuplicateDialogBlocksApplyAndBackUntilAnswered) {
    OptionsScene s;
    s.build();
    // Called directly, without a key being rebound. The offending key is kept in RewriteKeycode
    // while the dialog is open, and BackRewrite closes it and unlocks both buttons.
    s.options->AskAboutDuplicate("F");
    EXPECT_TRUE(s.dialog->activeSelf());
    EXPECT_EQ(s.dialog->child(0)->getComponent<dusk::Text>()->text, "Input key \"F\" is already defined");
    EXPECT_EQ(s.options->RewriteKeycode, "F");
    EXPECT_FALSE(s.options->ApplyButton->interactable);
    EXPECT_FALSE(s.options->BackButton->interactable);
    s.options->BackRewrite();
    EXPECT_FALSE(s.dialog->activeSelf());
    EXPECT_TRUE(s.options->ApplyButton->interactable);
    EXPECT_TRUE(s.options->BackButton->interactable);
}

TEST(Options, SteppersMoveTheirControlAsAPickWould) {
    OptionsScene s;
    s.build();
    s.open();
    auto* stepper = s.engine.createObject("Next").addComponent<OptionStepper>();
    stepper->dropdown = s.options->shadowCascades;
    // High shows position 2, the last of three, so a step forward has nowhere to go.
    stepper->Step();
    EXPECT_EQ(s.options->shadowCascades->value(), 2) << "clamped at the last option";
    stepper->step = -1;
    stepper->Step();
    EXPECT_EQ(s.options->shadowCascades->value(), 1);
    EXPECT_TRUE(s.options->m_shadowCascades);
    // The recorded level is the number of cascades, not the position: position 1 means two.
    EXPECT_EQ(s.options->shadowCasLevel, 2);
    // A stepper holds either kind of control, so the dropdown is cleared before the slider is
    // given.
    stepper->dropdown = nullptr;
    stepper->slider = s.options->shadowDistance;
    stepper->step = 10;
    stepper->Step();
    // High's distance of 70 plus the step of 10, well under the slider's 150.
    EXPECT_FLOAT_EQ(s.options->shadowDistance->value(), 80.0f);
    // The label is checked only after a frame has passed since the slider moved.
    s.step();
    EXPECT_EQ(s.options->shadowDistanceText->text, "80");
}

TEST(SliderLabel, RoundsToHundredthsHalvesToEvenAndSnaps) {
    struct Case {
        float value;
        const char* shown;
    };
    // 0.125 and 0.375 are exact in binary, so they are true halves: 12.5 hundredths go to the even
    // 12 and 37.5 to the even 38. The last two cases show that trailing zeros are dropped.
    const Case cases[] = {{0.125f, "0.12"}, {0.375f, "0.38"}, {0.5f, "0.5"}, {0.333f, "0.33"}, {15.0f, "15"}};
    for (const Case& c : cases) {
        dusk::Engine engine;
        engine.beginConstruction();
        auto& o = engine.createObject("Slider");
        auto* slider = o.addComponent<dusk::Slider>();
        // Makes room for the case of 15.
        slider->maxValue = 30;
        slider->setValueWithoutNotify(c.value);
        auto* label = o.addComponent<SliderValue>();
        label->ValueText = engine.createObject("Text", &o).addComponent<dusk::Text>();
        engine.endConstruction();
        engine.step(0.02);
        EXPECT_EQ(label->ValueText->text, c.shown) << c.value;
        // The slider itself moves to the number shown, so 0.333 becomes 0.33 and label and value
        // agree.
        EXPECT_FLOAT_EQ(slider->value(), std::stof(c.shown));
    }
}

TEST(QualityConversions, CountsAndOptions) {
    EXPECT_EQ(UIOptions::DDAntialiasingLevel(2), 1);
    EXPECT_EQ(UIOptions::DDAntialiasingLevel(8), 3);
    // Three samples match no option and fall back to position 0, "Off".
    EXPECT_EQ(UIOptions::DDAntialiasingLevel(3), 0);
    EXPECT_EQ(UIOptions::DDSCascadesLevel(4), 2);
    // -1 stands for a setting that was not changed, and it too has to give a valid position.
    EXPECT_EQ(UIOptions::DDSCascadesLevel(-1), 0);
    // The list ends at "4", so 8 weights land on its last position, 2.
    EXPECT_EQ(UIOptions::BlendWeightOption(8), 2);
}

}  // namespace
