// Key prompts: the two-row interaction hint, the grab and examine bars, the mouse-button
// sprites, and the key hint of a used object.
#include "src/game/key_hint_manager.h"
#include "tests/src/support/hud_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HudPrompts : ::testing::Test {
    spine_test::HudScene s;
    void SetUp() override {
        s.furnish();
        s.step();
    }
    // These helpers fix the layout of a prompt: child 0 holds the key's image and child 1 its
    // label. The action's name is a Text on the row object itself, so reordering the children
    // breaks the lookups here.
    static dusk::Image* keyImage(dusk::GameObject* p) { return p->child(0)->getComponent<dusk::Image>(); }
    static dusk::GameObject* label(dusk::GameObject* p) { return p->child(1); }
    static const std::string& labelText(dusk::GameObject* p) { return label(p)->getComponent<dusk::Text>()->text; }
};

TEST_F(HudPrompts, InteractRowsShowTheActionAndTheKey) {
    struct Case {
        int num;
        const char* key;
        const char* sprite;
        bool labelShown;
    } cases[] = {{1, "E", "KeyCap", true}, {2, "Mouse1", "Mouse1", false}, {1, "Mouse0", "Mouse0", false},
                 {2, "LeftControl", "KeyCap", true}, {1, "Mouse2", "Mouse2", false}};
    for (auto& c : cases) {
        // Hidden before each case, so an active row can only come from the call under test and not
        // from the case before it.
        s.manager->HideSprites(Dravik_GameManager::Interact);
        s.manager->ShowInteractSprite(c.num, "Use", c.key);
        // The numbers and the field names are one apart: row 1 is InteractSprite and row 2 is
        // InteractSprite1.
        dusk::GameObject* row = (c.num == 1 ? s.manager->InteractSprite : s.manager->InteractSprite1).get();
        EXPECT_TRUE(row->activeSelf()) << c.key;
        EXPECT_EQ(row->getComponent<dusk::Text>()->text, "Use");
        EXPECT_EQ(keyImage(row)->sprite.name, c.sprite) << c.key;
        EXPECT_EQ(label(row)->activeSelf(), c.labelShown) << c.key;
        // The label gets the key's name even when a mouse sprite hides it, so "Mouse1" is expected
        // here although nothing shows it.
        EXPECT_EQ(labelText(row), c.key);
    }
}

TEST_F(HudPrompts, InteractRowIgnoresOtherNumbersAndHeldObjects) {
    s.manager->HideSprites(Dravik_GameManager::Interact);
    // Just 1 and 2 name a row. Other numbers are ignored and not clamped to the nearest one, so -1
    // does not light row 1.
    for (int num : {0, 3, -1}) s.manager->ShowInteractSprite(num, "Use", "E");
    // From here on the row numbers are valid, so it is the held object alone that keeps both rows
    // hidden.
    s.manager->isHeld = true;
    s.manager->ShowInteractSprite(1, "Use", "E");
    s.manager->ShowInteractSprite(2, "Use", "E");
    EXPECT_FALSE(s.manager->InteractSprite->activeSelf());
    EXPECT_FALSE(s.manager->InteractSprite1->activeSelf());
}

// The interaction ray reaches the rows by message, one argument: the list [row, action, key].
TEST_F(HudPrompts, InteractRowByMessageTakesRowActionAndKey) {
    s.manager->HideSprites(Dravik_GameManager::Interact);
    // A message carries a single argument, so the three values travel packed in one list and are
    // taken apart by position on arrival.
    s.manager->gameObject().sendMessage(
        "ShowInteractSprite", dusk::Value(dusk::ValueList{dusk::Value(2), dusk::Value("Unlock"), dusk::Value("E")}));
    ASSERT_TRUE(s.manager->InteractSprite1->activeSelf());
    EXPECT_EQ(s.manager->InteractSprite1->getComponent<dusk::Text>()->text, "Unlock");
    EXPECT_EQ(labelText(s.manager->InteractSprite1.get()), "E");
    EXPECT_FALSE(s.manager->InteractSprite->activeSelf());
}

TEST_F(HudPrompts, InteractRowByMessageRefusesOtherShapes) {
    using V = dusk::Value;
    // No value, a bare text, a list too short, a row given as text, an action given as a number,
    // and a list too long. Values are not converted, so the text "1" does not pass for row 1, and
    // extra entries are not dropped silently.
    const V cases[] = {V(), V("Use"), V(dusk::ValueList{V(1), V("Use")}),
                       V(dusk::ValueList{V("1"), V("Use"), V("E")}), V(dusk::ValueList{V(1), V(2), V("E")}),
                       V(dusk::ValueList{V(1), V("Use"), V("E"), V("extra")})};
    for (const V& arg : cases) {
        s.manager->HideSprites(Dravik_GameManager::Interact);
        // A fresh capture per case makes each refusal log its own error; a message left from an
        // earlier case cannot satisfy the check.
        dusk::LogCapture log;
        s.manager->gameObject().sendMessage("ShowInteractSprite", arg);
        EXPECT_FALSE(s.manager->InteractSprite->activeSelf());
        EXPECT_TRUE(log.contains("ShowInteractSprite expects [row, action, key]"));
    }
}

TEST_F(HudPrompts, ExamineButtonsTakeKeyCapsOrMouseSprites) {
    // Key caps are 34 square and sliced, mouse pictures 25 square and simple. The cases alternate
    // between the two, so size and type must be set again on every call and not left over from the
    // last key. "None" reads "NA" on the cap, while an empty name stays an empty label.
    struct Case {
        const char* key;
        const char* sprite;
        float size;
        dusk::ImageType type;
        bool labelShown;
        const char* label;
    } cases[] = {{"None", "KeyCap", 34, dusk::ImageType::Sliced, true, "NA"},
                 {"Mouse1", "Mouse1", 25, dusk::ImageType::Simple, false, "Mouse1"},
                 {"Mouse0", "Mouse0", 25, dusk::ImageType::Simple, false, "Mouse0"},
                 {"F", "KeyCap", 34, dusk::ImageType::Sliced, true, "F"},
                 {"", "KeyCap", 34, dusk::ImageType::Sliced, true, ""}};
    s.manager->RotateKey = "Mouse0";
    for (auto& c : cases) {
        s.manager->HideSprites(Dravik_GameManager::Examine);
        // The two arguments go to the first and third buttons. The second button takes its key
        // from the manager's RotateKey, which is why that field is set before the loop.
        s.manager->ShowExamineSprites(c.key, "Q");
        EXPECT_TRUE(s.manager->DownExamineUI->activeSelf());
        dusk::GameObject* b = s.manager->ExamineButton1.get();
        dusk::Image* image = keyImage(b);
        EXPECT_EQ(image->sprite.name, c.sprite) << c.key;
        EXPECT_EQ(image->size(), glm::vec2(c.size, c.size)) << c.key;
        EXPECT_EQ(image->type, c.type) << c.key;
        EXPECT_EQ(label(b)->activeSelf(), c.labelShown) << c.key;
        EXPECT_EQ(labelText(b), c.label) << c.key;
    }
    EXPECT_EQ(keyImage(s.manager->ExamineButton2.get())->sprite.name, "Mouse0") << "the rotate key";
    EXPECT_EQ(labelText(s.manager->ExamineButton3.get()), "Q");
}

TEST_F(HudPrompts, GrabBarShowsGrabRotateAndThrowKeys) {
    s.manager->GrabKey = "G";
    s.manager->RotateKey = "Mouse1";
    s.manager->ThrowKey = "None";
    // Takes no arguments: the keys come from the manager's fields, so they must be set before the
    // call. Grab, rotate and throw go to buttons 1, 2 and 3 in that order, and "None" is again
    // shown as "NA".
    s.manager->ShowGrabSprites();
    EXPECT_TRUE(s.manager->DownGrabUI->activeSelf());
    EXPECT_TRUE(s.manager->GrabButton4->activeSelf());
    EXPECT_EQ(labelText(s.manager->GrabButton1.get()), "G");
    EXPECT_EQ(keyImage(s.manager->GrabButton2.get())->sprite.name, "Mouse1");
    EXPECT_EQ(labelText(s.manager->GrabButton3.get()), "NA");
    s.manager->HideSprites(Dravik_GameManager::Grab);
    EXPECT_FALSE(s.manager->DownGrabUI->activeSelf());
}

TEST_F(HudPrompts, PromptsWithoutTheirPartsAreSkipped) {
    // An object without children, image or text. The calls below must get past the missing parts
    // without a crash and still make the row active.
    auto& bare = s.engine.createObject("Bare", s.hudPanel);
    s.manager->InteractSprite = &bare;
    s.manager->ExamineButton1 = &bare;
    s.manager->ShowInteractSprite(1, "Use", "Mouse0");
    s.manager->ShowExamineSprites("None", "E");
    EXPECT_TRUE(bare.activeSelf());
}

TEST_F(HudPrompts, MouseSpritesAreThereUnderTheirNames) {
    for (const char* name : {"Mouse0", "Mouse1", "Mouse2"}) {
        auto sprite = s.manager->GetKeySprite(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->name, name);
        ASSERT_TRUE(sprite->texture);
        EXPECT_GT(sprite->texture->width, 0);
    }
    // An unknown name gives null, so callers have to check the result before using it.
    EXPECT_EQ(s.manager->GetKeySprite("Banana"), nullptr);
    // Made after "Mouse2" was already looked up in the loop above, so the lookup must prefer the
    // content's sprite even when it turns up later.
    auto own = spine_test::HudScene::sprite("Mouse2");
    EXPECT_EQ(s.manager->GetKeySprite("Mouse2"), own) << "a sprite the content provides wins";
}

// The player's script registry, as far as the key hint needs it.
class ScriptRegistry : public dusk::Component {
    DUSK_COMPONENT(ScriptRegistry)
public:
    dusk::Ref<Dravik_GameManager> GameManager;
    dusk::Ref<InputManager> inputManager;
};
// This type is local to the test, so the key hint can reach the two fields only through the names
// registered here. Renaming either one cuts that link without a compile error.
void ScriptRegistry::reflect(dusk::Reflector<ScriptRegistry>& r) {
    r.field("GameManager", &ScriptRegistry::GameManager);
    r.field("inputManager", &ScriptRegistry::inputManager);
}

struct KeyHint : ::testing::Test {
    spine_test::HudScene s;
    KeyHintManager* hint = nullptr;
    // The order matters: the bindings are stored before the scene is built, and the hint's fields
    // are filled in before the first step, so the component starts with all of them set. The tests
    // read the key right after the three steps.
    void begin(const std::string& action, bool withRegistry) {
        s.data.writeConfig("GameConfig", spine_test::kFullConfig);
        s.furnish();
        auto& box = s.engine.createObject("FuseBox");
        hint = box.addComponent<KeyHintManager>();
        hint->InputKey = action;
        // The tail of the sentence. UseObject puts the quoted key in front of it, as in: Press "E"
        // to open the fuse box.
        hint->HintText = "to open the fuse box";
        if (withRegistry) {
            auto* registry = s.engine.createObject("Registry").addComponent<ScriptRegistry>();
            registry->GameManager = s.manager;
            registry->inputManager = s.lookup;
            hint->scriptManager = registry;
        }
        s.step(3);
    }
};

TEST_F(KeyHint, UseShowsThePressHintWithTheBoundKey) {
    begin("Use", true);
    EXPECT_EQ(hint->Key, dusk::KeyCode::E);
    // Sent by name, the way a used object is told, while the tests below call the method directly.
    hint->gameObject().sendMessage("UseObject");
    EXPECT_EQ(s.manager->HintText->text, "Press \"E\" to open the fuse box");
    EXPECT_FLOAT_EQ(s.manager->fadeHint, 1.0f);
}

TEST_F(KeyHint, FindsTheGameManagerWithoutTheRegistry) {
    // scriptManager stays empty here, so both the key and the hint line have to be found without
    // it.
    begin("Fire", false);
    EXPECT_EQ(hint->Key, dusk::KeyCode::Mouse0);
    hint->UseObject();
    EXPECT_EQ(s.manager->HintText->text, "Press \"Mouse0\" to open the fuse box");
}

TEST_F(KeyHint, AnUnboundActionStopsTheKeyRefreshEachFrame) {
    // This action has no binding in the config. Looking it up throws inside update, which is
    // logged, and the key stays at None; using the object still works and names that key in the
    // hint.
    begin("Crouch", true);
    EXPECT_EQ(hint->Key, dusk::KeyCode::None);
    EXPECT_TRUE(s.errorLogged("Exception in KeyHintManager.update"));
    hint->UseObject();
    EXPECT_EQ(s.manager->HintText->text, "Press \"None\" to open the fuse box");
}

}  // namespace
