// The sound rows of the options: each group's volume and the captions switch load from the
// "Game" section (missing keys keep their defaults, unreadable ones say so), reach the audio
// system and the captions at once, and Apply stores them beside "Volume".
#include "src/config/config_action_manager.h"
#include "src/game/sound_captions.h"
#include "src/menu/sound_options.h"

#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "tests/src/support/temp_data_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dusk::SoundGroup;

// A smaller scene than the options menu's: a store front-end, four group sliders, the captions
// switch and the captions display. There is no game manager in it, which matters for the master
// volume. The config file has to be written before build, whose single frame loads it.
struct SoundScene {
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    SoundOptions* options = nullptr;
    SoundCaptions* captions = nullptr;

    dusk::Slider* slider(dusk::GameObject& parent, const char* name) {
        auto* s = engine.createObject(name, &parent).addComponent<dusk::Slider>();
        s->maxValue = 1.0f;
        // Full volume is the value a group keeps when its key is missing or unreadable, and the
        // tests rely on that 1.
        s->setValueWithoutNotify(1.0f);
        return s;
    }
    void build() {
        engine.beginConstruction();
        engine.createObject("MENUMANAGER").addComponent<ConfigActionManager>();
        auto& root = engine.createObject("Options");
        options = root.addComponent<SoundOptions>();
        options->effectsSlider = slider(root, "Effects");
        options->ambienceSlider = slider(root, "Ambience");
        options->monsterSlider = slider(root, "Monster");
        options->interfaceSlider = slider(root, "Interface");
        options->captionsToggle = engine.createObject("Captions", &root).addComponent<dusk::Toggle>();
        options->captionsToggle->setIsOnWithoutNotify(false);
        // The display is an object of its own, not a child of the options and not assigned to them
        // here.
        captions = engine.createObject("HUDCaptions").addComponent<SoundCaptions>();
        engine.endConstruction();
        engine.step(0.02);
    }
    dusk::AudioSystem& audio() { return engine.system<dusk::AudioSystem>(); }
    // The newline in front of the key ties it to the start of a line. Without it, asking for
    // "Volume" could find the end of "EffectsVolume" and return the wrong group's value.
    std::string stored(const std::string& key) const {
        const std::string text = data.readConfig("GameConfig");
        const std::string start = "\n" + key + " \"";
        auto at = text.find(start);
        if (at == std::string::npos) return "<none>";
        at += start.size();
        return text.substr(at, text.find('"', at) - at);
    }
};

TEST(SoundOptions, StoredSettingsLoadIntoTheControlsAndApplyAtOnce) {
    SoundScene s;
    // One readable, one unreadable and one missing volume in the same section, plus a key that is
    // none of the sound settings, so a bad entry must not stop the later ones from loading.
    s.data.writeConfig("GameConfig", "[Game]\nVolume \"0.8\"\nEffectsVolume \"0.3\"\nAmbienceVolume \"loud\"\n"
                                     "MonsterVolume \"0.5\"\nCaptions \"True\"\nSomethingElse \"7\"\n");
    s.build();
    EXPECT_FLOAT_EQ(s.options->effectsSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(s.options->ambienceSlider->value(), 1.0f) << "a word keeps the default";
    EXPECT_FLOAT_EQ(s.options->monsterSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(s.options->interfaceSlider->value(), 1.0f) << "a missing key keeps the default";
    EXPECT_TRUE(s.options->captionsToggle->isOn());
    // No Apply has been called: loading alone brings the values to the audio system.
    EXPECT_FLOAT_EQ(s.audio().groupVolume(SoundGroup::Effects), 0.3f);
    EXPECT_FLOAT_EQ(s.audio().groupVolume(SoundGroup::Ambience), 1.0f);
    EXPECT_FLOAT_EQ(s.audio().groupVolume(SoundGroup::Monster), 0.5f);
    EXPECT_FLOAT_EQ(s.audio().groupVolume(SoundGroup::Interface), 1.0f);
    EXPECT_TRUE(s.captions->captionsOn);
    bool warned = false;
    // The assignment binds more weakly than the comparisons, so level and text are judged together
    // for each entry, and one match keeps warned true.
    for (auto& e : s.log.entries())
        warned |= e.level == dusk::LogLevel::Warning &&
                  e.text == "Options: \"Game\"/\"AmbienceVolume\" cannot be read (\"loud\"); it keeps its default";
    EXPECT_TRUE(warned);
}

TEST(SoundOptions, ApplyStoresEveryGroupAndTheCaptionsBesideTheMasterVolume) {
    SoundScene s;
    s.data.writeConfig("GameConfig", "[Game]\nVolume \"0.8\"\nCaptions \"yes please\"\n");
    s.build();
    EXPECT_FALSE(s.options->captionsToggle->isOn()) << "an unreadable switch stays off";
    // Moves only the controls. The audio system still has 1 for the monsters until ApplySound
    // copies the slider over.
    s.options->monsterSlider->setValue(0.2f);
    s.options->interfaceSlider->setValue(0.65f);
    s.options->captionsToggle->setIsOn(true);
    EXPECT_FLOAT_EQ(s.audio().groupVolume(SoundGroup::Monster), 1.0f) << "nothing changes before Apply";
    s.options->ApplySound();
    EXPECT_EQ(s.stored("Volume"), "0.8") << "the master is the general options' own";
    // The file had no line for this group and its slider was not moved, yet Apply writes it.
    EXPECT_EQ(s.stored("EffectsVolume"), "1");
    EXPECT_EQ(s.stored("AmbienceVolume"), "1");
    EXPECT_EQ(s.stored("MonsterVolume"), "0.2");
    EXPECT_EQ(s.stored("InterfaceVolume"), "0.65");
    EXPECT_EQ(s.stored("Captions"), "True");
    EXPECT_FLOAT_EQ(s.audio().groupVolume(SoundGroup::Monster), 0.2f);
    EXPECT_FLOAT_EQ(s.audio().groupVolume(SoundGroup::Interface), 0.65f);
    // The file says 0.8, but the engine's master stays at 1, so neither loading nor applying the
    // sound rows passes it on.
    EXPECT_FLOAT_EQ(s.audio().volume(), 1.0f) << "the master is left to the game manager";
    EXPECT_TRUE(s.captions->captionsOn);
    // The second pass shows that Apply also switches the captions off again and overwrites "True"
    // in the file.
    s.options->captionsToggle->setIsOn(false);
    s.options->ApplySound();
    EXPECT_EQ(s.stored("Captions"), "False");
    EXPECT_FALSE(s.captions->captionsOn);
}

}  // namespace
