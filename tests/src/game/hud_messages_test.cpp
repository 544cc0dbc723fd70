// Notification rows, the hint line, the valve slider and the save notices.
#include "src/game/save_notification.h"
#include "src/game/upper_case.h"
#include "tests/src/support/hud_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HudMessages : ::testing::Test {
    spine_test::HudScene s;
    void SetUp() override {
        s.furnish();
        s.step();  // the game manager starts
    }
};

TEST(UpperCase, MapsLettersAndLeavesEverythingElse) {
    // The odd rows guard separate rules: "ß" has no single-letter capital in common use and stays,
    // "ÿ" has its capital far from the other Latin-1 letters, and invalid UTF-8 passes through
    // while the "a" between the bad bytes is still mapped. That literal is split because "\xffa"
    // would be read as one long hex escape.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"flashlight", "FLASHLIGHT"},
                 {"Rusty key 2", "RUSTY KEY 2"},
                 {"电池", "电池"},
                 {"钥匙 key", "钥匙 KEY"},
                 {"crème brûlée", "CRÈME BRÛLÉE"},
                 {"straße", "STRAßE"},
                 {"ключ", "КЛЮЧ"},
                 {"ÿ", "Ÿ"},
                 {"\xff" "a\xc3", "\xff" "A\xc3"},  // broken bytes stay as they are
                 {"", ""}};
    for (auto& c : cases) EXPECT_EQ(ToUpperText(c.in), c.out) << c.in;
}

TEST_F(HudMessages, RowsCarryTheirTextsUnderThePanel) {
    enum Op { Pickup, Message, Warning };
    struct Case {
        Op op;
        const char* input;
        const char* text;
        const char* icon;  // null: as in the template
    } cases[] = {{Pickup, "Flashlight", "捡起 FLASHLIGHT", nullptr},
                 {Pickup, "电池 battery", "捡起 电池 BATTERY", nullptr},
                 {Message, "The door is locked", "THE DOOR IS LOCKED", nullptr},
                 {Warning, "No room", "NO ROOM", "Warning"}};
    Dravik_GameManager& m = *s.manager;
    for (auto& c : cases) {
        if (c.op == Pickup) m.AddPickupMessage(c.input);
        else if (c.op == Message) m.AddMessage(c.input);
        else m.WarningMessage(c.input);
        // New rows are added at the back, so the last index is the row this case just made.
        auto* row = s.row(s.manager->Notifications.size() - 1);
        ASSERT_TRUE(row) << c.input;
        EXPECT_EQ(row->ItemText->text, c.text);
        EXPECT_TRUE(row->gameObject().activeInHierarchy());
        EXPECT_EQ(row->gameObject().parent(), s.panel);
        // The copied row must point to the text in its own child. If it still pointed into the
        // template, each message would overwrite the template's text.
        EXPECT_NE(row->ItemText.get(), s.rowTemplate->child(0)->getComponent<dusk::Text>()) << "the copy's own text";
        EXPECT_EQ(row->ItemImage->sprite.name, c.icon ? c.icon : "");
    }
    EXPECT_EQ(s.manager->Notifications.size(), 4u);
}

TEST_F(HudMessages, ARowFadesAfterItsTimeAndRemovesItself) {
    s.manager->AddMessage("hello");
    // A Ref turns false once its object is destroyed, so it can still be tested after the row has
    // gone, where a plain pointer would dangle.
    dusk::Ref<ItemPickupNotification> row = s.row(0);
    // The waits add up: at 1.4 s the row is opaque, at 1.75 s it is partly faded, and by 2.05 s it
    // is gone.
    s.wait(1.4);
    EXPECT_FLOAT_EQ(row->ItemText->alpha(), 1.0f);
    s.wait(0.35);  // into the fade
    EXPECT_LT(row->ItemText->alpha(), 1.0f);
    EXPECT_GT(row->ItemText->alpha(), 0.1f);
    EXPECT_FALSE(row->isFaded);
    s.wait(0.3);
    EXPECT_FALSE(row) << "faded rows destroy themselves";
}

TEST_F(HudMessages, AFifthRowPushesTheOldestOut) {
    // No step runs between the calls, so the list holds all five rows until the next step trims
    // it.
    for (int i = 0; i < 5; ++i) s.manager->AddMessage("row " + std::to_string(i));
    dusk::Ref<dusk::GameObject> oldest = s.manager->Notifications.front();
    // Cleared here so that the count below covers the trimming step alone.
    s.log.clear();
    s.step();
    EXPECT_FALSE(oldest);
    ASSERT_EQ(s.manager->Notifications.size(), 4u);
    EXPECT_EQ(s.row(0)->ItemText->text, "ROW 1");
    EXPECT_EQ(s.log.count("Destroy"), 1u);
    // A second step shows that trimming stops at four and does not go on removing a row per frame.
    s.step();
    EXPECT_EQ(s.log.count("Destroy"), 1u) << "four rows stay";
}

TEST_F(HudMessages, WithoutATemplateNothingIsShownAndTheErrorSaysWhy) {
    s.manager->NotificationTemplate = {};
    s.manager->AddPickupMessage("key");
    EXPECT_TRUE(s.manager->Notifications.empty());
    EXPECT_TRUE(s.errorLogged("AddPickupMessage: the game manager has no NotificationTemplate"));
}

TEST_F(HudMessages, HintStaysThreeSecondsThenFadesOverOne) {
    // Starts from another colour so that the reset to white by ShowHint can be seen.
    s.manager->HintText->color = dusk::Color::red();
    s.manager->ShowHint("Press \"E\" to open");
    EXPECT_EQ(s.manager->HintText->text, "Press \"E\" to open");
    EXPECT_EQ(s.manager->HintText->color, dusk::Color::white());
    // Just short of the three seconds. The next wait ends at 3.48 s, about halfway through the
    // one-second fade, and the last at 4.08 s, past its end.
    s.wait(2.98);
    EXPECT_FLOAT_EQ(s.manager->fadeHint, 1.0f);
    EXPECT_FLOAT_EQ(s.manager->HintText->alpha(), 1.0f);
    s.wait(0.5);
    EXPECT_TRUE(s.manager->startFadeHint);
    EXPECT_NEAR(s.manager->fadeHint, 0.5f, 0.05f);
    s.wait(0.6);
    EXPECT_LE(s.manager->fadeHint, 0.0f);
    EXPECT_TRUE(s.manager->HintText->gameObject().activeSelf()) << "shown with opacity 0";
}

TEST_F(HudMessages, ASecondHintRestartsTheWait) {
    s.manager->ShowHint("first");
    s.wait(2);
    s.manager->ShowHint("second");
    // Now 4.9 s after the first hint but 2.9 s after the second. Had the first wait still counted,
    // the fade would have begun at 3 s.
    s.wait(2.9);
    EXPECT_FLOAT_EQ(s.manager->fadeHint, 1.0f) << "the first hint's wait no longer counts";
    EXPECT_FALSE(s.manager->startFadeHint);
    s.wait(0.2);
    EXPECT_TRUE(s.manager->startFadeHint);
}

TEST_F(HudMessages, ValveSliderMovesToTenOverTimeTimesTen) {
    // A time of 0.5 makes the move last 0.5 * 10 = 5 s. From 2 to 10 that is 8 units, so halfway,
    // at 2.5 s, the slider stands at 2 + 4 = 6.
    s.manager->NewValveSlider(2, 0.5f);
    EXPECT_TRUE(s.manager->ValveSlider->gameObject().activeSelf());
    s.wait(2.5);
    EXPECT_NEAR(s.manager->ValveSlider->value(), 6.0f, 0.1f);
    s.wait(2.5);
    EXPECT_FLOAT_EQ(s.manager->ValveSlider->value(), 10.0f);
    // The move has to end its routine on arrival and not idle on at the end value.
    EXPECT_EQ(s.engine.runningRoutines(), 0u);
}

TEST_F(HudMessages, ReleasingTheValveStopsAndHidesTheSlider) {
    s.manager->NewValveSlider(0, 1);
    s.wait(1);
    float at = s.manager->ValveSlider->value();
    s.manager->DisableValveSlider();
    EXPECT_FALSE(s.manager->ValveSlider->gameObject().activeSelf());
    // Shown again so that a move still running would get the chance to change the value.
    s.manager->ValveSlider->gameObject().setActive(true);
    s.wait(1);
    EXPECT_FLOAT_EQ(s.manager->ValveSlider->value(), at);
}

TEST_F(HudMessages, ValveTurnWithoutDurationJumpsToTheEnd) {
    for (float time : {0.0f, -1.0f}) {
        s.manager->NewValveSlider(3, time);
        // Checked before any step, so the jump has to happen within the call itself.
        EXPECT_FLOAT_EQ(s.manager->ValveSlider->value(), 10.0f) << time;
        s.step();
    }
}

TEST_F(HudMessages, GameManagerSaveNoticeShowsFadesAndHides) {
    // With a time of 1 the notice is opaque at 0.9 s, partly faded but still active at 1.3 s, and
    // inactive by 1.6 s.
    s.manager->ShowSaveNotification(1);
    EXPECT_TRUE(s.saveNotice->activeSelf());
    s.wait(0.9);
    EXPECT_FLOAT_EQ(s.saveNotice->getComponent<dusk::Image>()->alpha(), 1.0f);
    s.wait(0.4);
    float image = s.saveNotice->getComponent<dusk::Image>()->alpha();
    EXPECT_LT(image, 1.0f);
    EXPECT_TRUE(s.saveNotice->activeSelf());
    s.wait(0.3);
    EXPECT_FALSE(s.saveNotice->activeSelf());
}

TEST_F(HudMessages, SaveNotificationComponentShowsOnlyItsFirstNotice) {
    // The component sits on an object of its own, so hiding the notice does not deactivate the
    // component that runs the fade.
    auto& owner = s.engine.createObject("SaveHelperUI");
    auto* notice = owner.addComponent<SaveNotification>();
    notice->saveNotification = s.saveNotice;
    notice->s_image = s.saveNotice->getComponent<dusk::Image>();
    notice->s_text = s.saveNotice->child(0)->getComponent<dusk::Text>();
    // Made active beforehand, otherwise the hiding at start could not be told from a notice that
    // was never shown.
    s.saveNotice->setActive(true);
    s.step();
    EXPECT_FALSE(s.saveNotice->activeSelf()) << "hidden when it starts";
    notice->ShowSaveNotification(1);
    EXPECT_TRUE(s.saveNotice->activeSelf());
    s.wait(1.1);
    EXPECT_FALSE(s.saveNotice->activeSelf());
    // The flag stays set after the first notice, and the second call does not make the object
    // active again.
    EXPECT_TRUE(notice->isFaded);
    notice->ShowSaveNotification(1);
    EXPECT_FALSE(s.saveNotice->activeSelf()) << "later notices fade on the hidden object";
}

}  // namespace
