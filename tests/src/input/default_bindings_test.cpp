// The first start writes the default config, which the key lookup then loads whole.
#include "src/input/default_bindings.h"

#include "tests/src/support/spine_scene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(DefaultBindings, FirstStartWritesEveryActionThenTheGeneralSettings) {
    spine_test::SpineScene s;
    s.engine.beginConstruction();
    auto& writer = s.engine.createObject("Defaults");
    // The writer is in place before the rest of the scene is built, so the lookup finds the
    // finished file when it loads.
    writer.addComponent<DefaultBindings>();
    s.engine.endConstruction();
    s.build();
    s.step(3);

    std::string file = s.data.readConfig("GameConfig");
    // A blank line at the top is allowed, but Input has to be the first section, because the
    // lookup takes the action names by their position in the file.
    EXPECT_EQ(file.rfind("[Input]\n", 0) == 0 || file.rfind("\n[Input]\n", 0) == 0, true) << file;
    EXPECT_NE(file.find("\n\n[Game]\nVolume \"1\"\nSensitivity \"15\"\n"), std::string::npos) << file;
    EXPECT_EQ(s.lookup->InputsCount(), 18);
    for (const DefaultBinding& b : DefaultBindings::DefaultKeys())
        EXPECT_EQ(s.lookup->GetInput(b.Input), std::optional<std::string>(b.Key)) << b.Input;
    EXPECT_EQ(s.manager->InventoryKey, dusk::KeyCode::Tab);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
}

TEST(DefaultBindings, AnExistingFileIsLeftAlone) {
    spine_test::TempDataDir data;
    data.writeConfig("GameConfig", "[Input]\nUse \"F\"\n");
    // Needs no engine or game object: the check and the writing go straight to the data folder.
    // False means that nothing was written.
    DefaultBindings writer;
    EXPECT_FALSE(writer.WriteDefaultsIfMissing());
    EXPECT_EQ(data.readConfig("GameConfig"), "[Input]\nUse \"F\"\n");
}

TEST(DefaultBindings, EveryDefaultKeyIsAKeyCodeAndEachIsUsedOnce) {
    Kelvane::Parser::ParsePrimitives parser;
    std::set<std::string> keys;
    for (const DefaultBinding& b : DefaultBindings::DefaultKeys()) {
        // ParseType throws for a name that is no key code, so a misspelled default shows up here
        // and not when a reader first needs the key.
        EXPECT_NO_THROW(parser.ParseType<dusk::KeyCode>(b.Key)) << b.Key;
        // insert() reports false in second when the key is already in the set.
        EXPECT_TRUE(keys.insert(b.Key).second) << b.Key << " is bound twice";
    }
}

}  // namespace
