// "Hold and drag" off: one press moves a fitting all the way, the valve turns while Use is
// held, and the choice's default follows the touch screen.
#include "tests/src/interaction/grab_scene.h"

#include "engine/platform/screen.h"

#include <gtest/gtest.h>

#include <string>

using namespace grab_test;

namespace {

// As the options' Apply does: the choice written, the refresh window opened.
void choose(GrabScene& s, const char* holdAndDrag) {
    // Setup runs only while no config filename is set, so a test that chooses twice goes on with
    // the settings it already has.
    if (!Kelvane::Configuration::ConfigManager::filename()) s.manager->config.Setup(false, "GameConfig");
    s.manager->Serialize("Game", "HoldAndDrag", holdAndDrag);
    s.manager->Refresh();
    // Refresh only opens the window, so a frame has to run before the hand holds the new choice;
    // callers can press or check straight after.
    s.step();
}

// A tap: a hold of one and the release at once. Whatever moves in later steps therefore moves
// without Use being down.
void press(GrabScene& s) {
    s.hold(1);
    s.letGo();
}

TEST(OnePress, ADoorOrLeverSwingsToItsOtherLimit) {
    for (Kind kind : {Kind::Door, Kind::Lever}) {
        GrabScene s;
        choose(s, "False");
        auto& fitting = s.hinged(kind);
        auto* hinge = fitting.gameObject().getComponent<dusk::HingeJoint>();
        hinge->useLimits = true;  // a door's come on when it is unlocked; a lever has its own
        EXPECT_FALSE(s.hand->holdAndDrag);
        // Taken before the press and compared at the end, so a swing that also turned the player's
        // view would fail.
        const float yaw = s.yaw();
        press(s);
        s.step(5);
        EXPECT_FALSE(s.hand->isHeld) << "nothing is held";
        EXPECT_TRUE(s.look->enabled()) << "the look stays free";
        EXPECT_TRUE(hinge->useMotor);
        s.step(120);
        // Let go at the limit, a door settles back a little; a lever at its stop would stay.
        EXPECT_NEAR(hinge->angle(), -90.0f, 5.0f) << "to the limit it stood farther from";
        EXPECT_FALSE(hinge->useMotor) << "arrived: no longer driven";
        EXPECT_FALSE(s.hand->pressMoving);
        EXPECT_FALSE(fitting.isHolding);
        EXPECT_FLOAT_EQ(s.yaw(), yaw);
    }
}

TEST(OnePress, APressWhileItMovesSendsItBack) {
    GrabScene s;
    choose(s, "False");
    auto* hinge = s.hinged(Kind::Door).gameObject().getComponent<dusk::HingeJoint>();
    press(s);
    // Fifteen steps catch the door between its limits. The angle below -10 proves it has set off
    // towards -90, so the second press has a movement to reverse, and the door must end near +90
    // instead.
    s.step(15);
    const float partWay = hinge->angle();
    EXPECT_LT(partWay, -10.0f);
    press(s);
    s.step(150);
    EXPECT_NEAR(hinge->angle(), 90.0f, 5.0f) << "the press came while it was still in sight";
}

TEST(OnePress, ADrawerOrCartSlidesToItsOtherEnd) {
    for (Kind kind : {Kind::Drawer, Kind::MovableInteract}) {
        GrabScene s;
        choose(s, "False");
        // The trigger point at 0.3 lies inside the travel from 0 to 0.4, so a full slide has to
        // cross it on the way to the far end.
        auto& fitting = s.fitting(kind, Lock::Normal, [](DynamicObject& d) {
            d.MinMove = 0.0f;
            d.MaxMove = 0.4f;
            d.InteractPos = 0.3f;
        });
        // Starting at the MinMove end makes 0.4 the far end for the first press and 0 the far end
        // for the second.
        fitting.transform().setPosition({0.0f, 0.0f, 0.0f});
        press(s);
        s.step(3);
        const float z = fitting.transform().localPosition().z;
        EXPECT_GT(z, 0.0f);
        EXPECT_LT(z, 0.4f) << "on its way, not there at once";
        s.step(30);
        // The tolerance here is only float rounding, so the slide has to finish on the limit
        // itself; a last step that overshot 0.4 would fail.
        EXPECT_FLOAT_EQ(fitting.transform().localPosition().z, 0.4f) << "at its end, not past it";
        EXPECT_FALSE(s.hand->pressMoving);
        if (kind == Kind::MovableInteract) {
            EXPECT_EQ(s.interacted, 1) << "the cart passed its trigger point";
        }
        press(s);
        s.step(40);
        EXPECT_FLOAT_EQ(fitting.transform().localPosition().z, 0.0f);
    }
}

TEST(OnePress, AValveTurnsOnlyWhileUseIsHeld) {
    GrabScene s;
    choose(s, "False");
    auto& valve = s.fitting(Kind::Valve, Lock::Normal, [](DynamicObject& d) {
        d.valveRotateSpeed = 3.0f;
        d.valveRotateTime = 2.0f;
    });
    auto roll = [&] { return valve.transform().localEulerAngles().z; };
    const float before = roll();
    // The valve is held directly rather than tapped with press(), because its turning has to be
    // seen while Use is still down. Five frames are a small part of a rotate time of 2, which is
    // why rotateValue must still be under 1 at the end.
    s.hold(5);
    EXPECT_NE(roll(), before) << "turning while held";
    EXPECT_TRUE(s.slider->gameObject().activeSelf());
    s.letGo();
    const float stopped = roll();
    s.step(10);
    EXPECT_FLOAT_EQ(roll(), stopped) << "let go, it stops";
    EXPECT_LT(valve.rotateValue, 1.0f);
}

TEST(OnePress, ALockedDoorAnswersWithItsHintAndStays) {
    GrabScene s;
    choose(s, "False");
    auto* hinge = s.hinged(Kind::Door, Lock::Locked).gameObject().getComponent<dusk::HingeJoint>();
    press(s);
    s.step(30);
    // The hint is compared word for word, so a change to the locked door's default text has to be
    // made here too.
    EXPECT_EQ(s.hint->text, "门被锁了，你需要用钥匙打开!");
    EXPECT_FALSE(hinge->useMotor);
    EXPECT_FALSE(s.hand->pressMoving);
}

TEST(OnePress, TheDefaultFollowsTheTouchScreenAndAStoredChoiceWins) {
    GrabScene s;
    auto& touch = s.engine.system<dusk::Screen>();
    // Nothing has been stored yet, so this step and the one after the touch report show the
    // default alone, and show that it is read again while the game runs.
    s.step();
    EXPECT_TRUE(s.hand->holdAndDrag) << "the desktop's default";
    touch.reportTouchScreen(true);
    s.step();
    EXPECT_FALSE(s.hand->holdAndDrag) << "a touch screen's";
    // The touch screen is still reported, and its default is False, so True can only come from the
    // stored choice.
    choose(s, "True");
    EXPECT_TRUE(s.hand->holdAndDrag) << "the player's choice";
    // The previous value was True and the touch default is False, so a hand that simply kept its
    // last value would be caught here.
    choose(s, "maybe");
    EXPECT_FALSE(s.hand->holdAndDrag) << "an unreadable choice gives the default back";
    EXPECT_EQ(s.log.count("Config: \"Game\" \"HoldAndDrag\" holds \"maybe\", which is not True or False; the default is used"),
              1u) << "once, though read every frame of the refresh";
}

TEST(OnePress, HoldAndDragOnKeepsTheDrag) {
    GrabScene s;
    choose(s, "True");
    auto& door = s.hinged(Kind::Door);
    auto* hinge = door.gameObject().getComponent<dusk::HingeJoint>();
    press(s);
    s.step(60);
    EXPECT_NEAR(hinge->angle(), 0.0f, 1.0f) << "a press alone moves nothing";
    EXPECT_FALSE(s.hand->pressMoving);
}

}  // namespace
