// The config front-ends: which file the options menu's store sets up, its key copies and its
// refresh window, and the editing panel's buttons over every write path.
#include "src/config/config_action_manager.h"
#include "src/config/example_serialize.h"

#include "engine/core/core.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/text.h"
#include "tests/src/support/temp_data_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kelvane::Configuration::ConfigManager;

// Members are destroyed in reverse order, so the engine and its components are gone before the log
// capture ends and the temporary data directory is released.
struct FrontEnd : ::testing::Test {
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    dusk::PreferenceStore& prefs() { return engine.system<dusk::PreferenceStore>(); }
    // The name is set between beginConstruction and endConstruction so that it is in place when
    // the component starts. The step that follows gives it its first frame, and only then is the
    // front-end ready to be queried.
    ConfigActionManager* start(const std::string& configName = "GameConfig") {
        engine.beginConstruction();
        auto* front = engine.createObject("MENUMANAGER").addComponent<ConfigActionManager>();
        front->ConfigName = configName;
        engine.endConstruction();
        engine.step(0.02);
        return front;
    }
};

TEST_F(FrontEnd, SetsUpTheRememberedFileWhenItExistsElseTheConfiguredOne) {
    struct Case {
        const char* remembered;  // nullptr: no preference
        bool rememberedExists;
        const char* usePlayerPrefs;
        std::string expected;
    };
    const Case cases[] = {
        {"Saved", true, "False", "Saved"},   // the file decides, not the flag
        {"Saved", false, "True", "GameConfig"},
        {nullptr, false, nullptr, "GameConfig"},
        {"../outside", true, "True", "GameConfig"},  // never a path out of the Data folder
    };
    for (const Case& c : cases) {
        // Each case gets its own directory, engine and preferences, so a file or flag from an
        // earlier case cannot decide a later one.
        spine_test::TempDataDir dir;
        dusk::Engine e;
        auto& p = e.system<dusk::PreferenceStore>();
        // The preference is stored under the key "GameConfig", which is also the default file
        // name; only the value names the remembered file.
        if (c.remembered) p.SetString("GameConfig", c.remembered);
        if (c.usePlayerPrefs) p.SetString("UsePlayerPrefs", c.usePlayerPrefs);
        if (c.rememberedExists) dir.writeConfig(c.remembered, "[Input]\nUse \"F\"\n");
        e.beginConstruction();
        auto* front = e.createObject("MENUMANAGER").addComponent<ConfigActionManager>();
        e.endConstruction();
        e.step(0.02);
        EXPECT_EQ(front->config.config, c.expected) << (c.remembered ? c.remembered : "(none)");
        // configName keeps the remembered name even when that file is missing or refused, while
        // config.config holds the name that was really set up. For a remembered "Saved" without a
        // file they are "Saved" and "GameConfig".
        EXPECT_EQ(front->configName, c.remembered ? c.remembered : "");
    }
}

TEST_F(FrontEnd, CopiesTheKeysAndForwardsReadsAndWrites) {
    data.writeConfig("GameConfig", "[Input]\nUse \"E\"\nFire \"Mouse0\"\n\n[Game]\nVolume \"0.5\"\n");
    // The flag is read when the component starts, so it has to be stored before start() is called.
    prefs().SetString("UsePlayerPrefs", "true");
    ConfigActionManager* front = start();
    EXPECT_TRUE(front->UsePlayerPrefs);
    EXPECT_EQ(front->ConfigKeys, (std::vector<std::string>{"Use", "Fire", "Volume"}));
    EXPECT_EQ(front->GetKey(1), "Fire");
    // Indexes count from zero, so with three keys 2 is the last valid one and 3 throws.
    EXPECT_THROW(front->GetKey(3), std::out_of_range);
    EXPECT_EQ(front->GetKeysCount(), 3);
    EXPECT_EQ(front->GetKeysSectionCount("Input"), 2);
    EXPECT_EQ(front->Deserialize("Game", "Volume"), std::optional<std::string>("0.5"));
    EXPECT_TRUE(front->ContainsKeyValue("Game", "Volume", "0.5"));
    front->Serialize("Game", "Sensitivity", "12");
    EXPECT_NE(data.readConfig("GameConfig").find("Sensitivity \"12\""), std::string::npos);
    front->RemoveSectionKey("Game", "Sensitivity");
    EXPECT_FALSE(front->ContainsSectionKey("Game", "Sensitivity"));
}

TEST_F(FrontEnd, WithoutAFileTheFirstWriteCreatesIt) {
    ConfigActionManager* front = start();
    // The presence queries need the file on disk, so the answer is no until the first write has
    // created it.
    EXPECT_FALSE(front->ContainsSection("Game"));
    front->Serialize("Game", "Volume", "1");
    EXPECT_EQ(data.readConfig("GameConfig"), "[Game]\nVolume \"1\"\n");
    EXPECT_TRUE(front->ContainsSection("Game"));
}

TEST_F(FrontEnd, AnUnreadableFlagStopsTheStartBeforeTheSetUp) {
    // "yes" is not a boolean text, whereas "true" and "True" are accepted. The exception leaves
    // start before the config is set up, and the engine logs it instead of passing it on to the
    // test.
    prefs().SetString("UsePlayerPrefs", "yes");
    ConfigActionManager* front = start();
    EXPECT_FALSE(front->config.config.has_value());
    bool logged = false;
    for (auto& entry : log.entries()) logged |= entry.text.rfind("Exception in ConfigActionManager.start", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(FrontEnd, TheRefreshWindowLastsOneSecondOfGameTime) {
    ConfigActionManager* front = start();
    front->Refresh();
    EXPECT_TRUE(front->GetRefreshStatus());
    // 45 steps of 0.02 make 0.9 seconds and ten more make 1.1, so the test stays clear of the
    // exact one second mark, where rounding could tip the result.
    for (int i = 0; i < 45; ++i) engine.step(0.02);
    EXPECT_TRUE(front->GetRefreshStatus());
    for (int i = 0; i < 10; ++i) engine.step(0.02);
    EXPECT_FALSE(front->GetRefreshStatus());
}

// The pointers stay null until build() has run, so each test calls it first. It does not call
// start(), which leaves the panel as the one component that sets up a config.
struct EditingPanel : FrontEnd {
    ExampleSerialize* panel = nullptr;
    dusk::Text *section = nullptr, *key = nullptr, *value = nullptr;
    void build(bool usePlayerPrefs = false) {
        engine.beginConstruction();
        auto& o = engine.createObject("Panel");
        panel = o.addComponent<ExampleSerialize>();
        section = engine.createObject("Section", &o).addComponent<dusk::Text>();
        key = engine.createObject("Key", &o).addComponent<dusk::Text>();
        value = engine.createObject("Value", &o).addComponent<dusk::Text>();
        panel->Section = section;
        panel->Key = key;
        panel->Value = value;
        panel->usePlayerPrefs = usePlayerPrefs;
        engine.endConstruction();
        engine.step(0.02);
    }
    void fill(const std::string& s, const std::string& k, const std::string& v) {
        section->text = s;
        key->text = k;
        value->text = v;
    }
};

TEST_F(EditingPanel, EveryButtonReachesItsWritePath) {
    build();
    fill("Game", "Volume", "0.5");
    panel->SerializeValue();
    // A second write over an existing file is what produces the leading blank line expected below.
    fill("Game", "Sensitivity", "15");
    panel->SerializeValue();
    EXPECT_EQ(data.readConfig("GameConfig"), "\n[Game]\nVolume \"0.5\"\nSensitivity \"15\"\n");
    fill("Game", "Volume", "");
    panel->DeserializeValue();
    EXPECT_EQ(value->text, "0.5");
    // The buttons take their input from the text fields, which still hold Game and Volume from the
    // read before.
    panel->RemoveKey();
    EXPECT_EQ(data.readConfig("GameConfig"), "[Game]\nSensitivity \"15\"\n");
    fill("Game", "Nothing", "stale");
    panel->DeserializeValue();
    EXPECT_EQ(value->text, "") << "a missing key empties the value field";
    panel->RemoveSection();
    // Removing the last section leaves an empty file behind, so RemoveFile still has something to
    // delete.
    EXPECT_EQ(data.readConfig("GameConfig"), "");
    panel->RemoveFile();
    EXPECT_FALSE(ConfigManager::ExistFile("GameConfig"));
}

// With no stored name the file name is empty, which passes as a plain name, and the path becomes
// the Data folder followed by just ".cfg".
TEST_F(EditingPanel, RememberedNameOnButNoneStoredSetsUpTheNamelessFile) {
    build(true);
    EXPECT_EQ(ConfigManager::filename().value_or(""), ConfigManager::GetDataPath() + ".cfg");
}

}  // namespace
