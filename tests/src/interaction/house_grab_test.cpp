// The house's physical fittings taken in hand, headless: the living room valve turned full
// lights its lamp once, the cart pushed past its trigger point shows its hint, the hall
// cupboard door swings on its hinge and the key table's drawer pulls out to its stop.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using spine_test::HeadlessRun;
using spine_test::Json;

const std::string kHand = "Player/CameraHolder/LookPivot:DynamicObjectManager";
const std::string kLook = "Player/CameraHolder/LookPivot:MouseLook";
const std::string kManager = "GAMEMANAGER:Dravik_GameManager";

std::string replayFile(const std::string& name) {
    std::string replay = spine_test::sourceFile("tests/src/interaction/replays/" + name);
    EXPECT_FALSE(replay.empty()) << name;
    return replay;
}

// Rows still on screen (the list keeps faded ones as null until it is trimmed).
int rowsShown(const Json& manager) {
    int n = 0;
    for (const Json& row : manager["fields"]["Notifications"]) n += row.is_null() ? 0 : 1;
    return n;
}

float wrapped(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

TEST(HouseGrab, TheValveTurnedFullLightsItsLampOnce) {
    const std::string valve = "House/LivingRoom/Props/Valve", lamp = "House/LivingRoom/Props/ValveLamp";
    HeadlessRun r = spine_test::runLevel("house", 340, replayFile("house_valve.replay"),
                                         {kHand + "@250", valve + ":DynamicObject@280", lamp + "@280",
                                          "HUD/InGameHUD/ValveSlider@280", kManager + "@280", valve + "@320",
                                          valve + ":DynamicObject@340", valve + "@340", lamp + "@340",
                                          kManager + "@340", "HUD/InGameHUD/ValveSlider@340"});
    ASSERT_EQ(r.at.size(), 11u) << r.log;
    EXPECT_EQ(r(kHand, 250)["fields"]["objectRaycast"], valve);
    // Part way: turning, the bar up, the lamp still off.
    const float partly = r(valve + ":DynamicObject", 280)["fields"]["rotateValue"].get<float>();
    EXPECT_GT(partly, 0.2f);
    EXPECT_LT(partly, 1.0f);
    EXPECT_TRUE(r("HUD/InGameHUD/ValveSlider", 280)["active"].get<bool>());
    EXPECT_FALSE(r(lamp, 280)["active"].get<bool>());
    EXPECT_EQ(rowsShown(r(kManager, 280)), 0);
    // Full: the lamp is on and the event's message came once, though the key stayed down.
    EXPECT_TRUE(r(valve + ":DynamicObject", 340)["fields"]["valveInvoked"].get<bool>());
    EXPECT_GE(r(valve + ":DynamicObject", 340)["fields"]["rotateValue"].get<float>(), 1.0f);
    EXPECT_TRUE(r(lamp, 340)["active"].get<bool>());
    EXPECT_EQ(rowsShown(r(kManager, 340)), 1);
    EXPECT_FALSE(r("HUD/InGameHUD/ValveSlider", 340)["active"].get<bool>()) << "let go";
    const float turned = wrapped(r(valve, 340)["transform"]["rotation"][2].get<float>());
    EXPECT_LT(turned, -90.0f) << "the wheel turned about the wall's normal";
    EXPECT_FLOAT_EQ(wrapped(r(valve, 320)["transform"]["rotation"][2].get<float>()), turned) << "and stopped when full";
}

TEST(HouseGrab, TheCartPushedPastItsTriggerPointOpensTheWallSafe) {
    const std::string cart = "House/LivingRoom/Props/Cart";
    const std::string hint = "HUD/InGameHUD/HintText:Text";
    const std::string safe = "House/LivingRoom/Props/WallSafe";
    HeadlessRun r = spine_test::runLevel("house", 340, replayFile("house_cart.replay"),
                                         {kHand + "@208", cart + ":DynamicObject@240", cart + "@240", hint + "@240",
                                          cart + ":DynamicObject@290", cart + "@290", hint + "@290", kLook + "@290",
                                          safe + "@240", safe + "@340", safe + ":InteractAnimation@340"});
    ASSERT_EQ(r.at.size(), 11u) << r.log;
    // The catch lifts the panel in front of the wall safe, clear of the shelf.
    EXPECT_FLOAT_EQ(r(safe, 240)["transform"]["position"][1].get<float>(), 1.15f);
    EXPECT_NEAR(r(safe, 340)["transform"]["position"][1].get<float>(), 1.66f, 1e-3f);
    EXPECT_TRUE(r(safe + ":InteractAnimation", 340)["fields"]["isInteracted"].get<bool>());
    EXPECT_EQ(r(kHand, 208)["fields"]["objectRaycast"], cart);
    EXPECT_FALSE(r(cart + ":DynamicObject", 240)["fields"]["isInvoked"].get<bool>());
    EXPECT_LT(r(cart, 240)["transform"]["position"][2].get<float>(), 2.2f);
    EXPECT_NE(r(hint, 240)["fields"]["text"], "Something clicks behind the wall.");
    EXPECT_TRUE(r(cart + ":DynamicObject", 290)["fields"]["isInvoked"].get<bool>());
    EXPECT_GE(r(cart, 290)["transform"]["position"][2].get<float>(), 2.2f);
    EXPECT_EQ(r(hint, 290)["fields"]["text"], "Something clicks behind the wall.");
    // The push went into the cart, not into the view.
    EXPECT_NEAR(r(kLook, 290)["fields"]["rotationY"].get<float>(), -45.8f, 0.1f);
}

TEST(HouseGrab, TheCupboardDoorSwingsOpenWhileHeld) {
    // Turn left to the cupboard by the west wall, hold E and pull the look left.
    const std::string replay = "1 axis Mouse X -1\n1 axis Mouse Y -0.5\n2 axis Mouse Y 0\n4 axis Mouse X 0\n"
                               "10 key down E\n13 axis Mouse X -2\n60 axis Mouse X 0\n61 key up E\n";
    const std::string door = "House/Hall/Props/CupboardDoor";
    HeadlessRun r = spine_test::runLevel(
        "house", 70, replay, {door + "@9", door + ":HingeJoint@40", door + "@60", door + ":DynamicObject@60",
                              door + ":HingeJoint@70", kLook + "@60"});
    ASSERT_EQ(r.at.size(), 6u) << r.log;
    EXPECT_FLOAT_EQ(r(door, 9)["transform"]["rotation"][1].get<float>(), 90.0f) << "closed until taken";
    EXPECT_TRUE(r(door + ":HingeJoint", 40)["fields"]["useMotor"].get<bool>());
    EXPECT_FLOAT_EQ(r(door + ":HingeJoint", 40)["fields"]["motor"]["targetVelocity"].get<float>(), -40.0f);
    EXPECT_LT(r(door, 60)["transform"]["rotation"][1].get<float>(), 60.0f);
    EXPECT_TRUE(r(door + ":DynamicObject", 60)["fields"]["isOpen"].get<bool>());
    EXPECT_FLOAT_EQ(r(kLook, 60)["fields"]["rotationX"].get<float>(), -90.0f) << "the view stayed";
    EXPECT_FALSE(r(door + ":HingeJoint", 70)["fields"]["useMotor"].get<bool>()) << "let go";
}

TEST(HouseGrab, TheKeyTableDrawerPullsOutToItsStop) {
    const std::string replay = "1 axis Mouse X 0.977\n1 axis Mouse Y -1.227\n2 axis Mouse X 0\n2 axis Mouse Y 0\n"
                               "10 key down E\n14 axis Mouse Y -1\n40 axis Mouse Y 0\n42 key up E\n";
    const std::string drawer = "House/Hall/Props/KeyTableDrawer";
    HeadlessRun r = spine_test::runLevel("house", 50, replay, {kHand + "@9", drawer + "@9", drawer + "@50"});
    ASSERT_EQ(r.at.size(), 3u) << r.log;
    EXPECT_EQ(r(kHand, 9)["fields"]["objectRaycast"], drawer);
    EXPECT_FLOAT_EQ(r(drawer, 9)["transform"]["position"][2].get<float>(), 1.0f);
    EXPECT_NEAR(r(drawer, 50)["transform"]["position"][2].get<float>(), 0.62f, 1e-4f);
}

}  // namespace
