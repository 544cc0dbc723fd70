/*
 * Checks how key names and numbers become key codes, and how keys and axes are read frame by
 * frame. The KeyCodes tests run tables through the two name lookups, one strict about member names
 * and one lenient about key names. The Input tests feed state in two ways: a ScriptedInput source
 * that beginFrame plays back by frame number, and direct calls to setKey and setAxis.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

using namespace dusk;

namespace {

TEST(KeyCodes, MemberNamesAndValuesBothWays) {
    struct Case {
        const char* name;
        KeyCode code;
        int value;
    } cases[] = {{"None", KeyCode::None, 0},           {"E", KeyCode::E, 101},
                 {"Tab", KeyCode::Tab, 9},             {"Escape", KeyCode::Escape, 27},
                 {"Mouse0", KeyCode::Mouse0, 323},     {"Mouse1", KeyCode::Mouse1, 324},
                 {"Mouse2", KeyCode::Mouse2, 325},     {"LeftControl", KeyCode::LeftControl, 306},
                 {"Alpha7", KeyCode::Alpha7, 55},      {"Keypad3", KeyCode::Keypad3, 259},
                 {"UpArrow", KeyCode::UpArrow, 273},   {"F12", KeyCode::F12, 293},
                 {"JoystickButton19", KeyCode::JoystickButton19, 349}};
    for (auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value) << c.name;
        EXPECT_EQ(keyCodeName(c.code), c.name);
        EXPECT_EQ(keyCodeFromMemberName(c.name), c.code) << c.name;
    }
    // Digits are accepted too, if a member has that value; "314" in the list below is a number
    // without a member and is refused.
    EXPECT_EQ(keyCodeFromMemberName("324"), KeyCode::Mouse1);  // a member's value
    // Member names are matched exactly: wrong case, a trailing space and an empty text all fail.
    for (const char* bad : {"mouse0", "tab", "", "E ", "314", "-1", "Banana"})
        EXPECT_FALSE(keyCodeFromMemberName(bad).has_value()) << bad;
    EXPECT_EQ(allKeyCodes().size(), 164u);
}

TEST(KeyCodes, TouchLayerKeyNamesAnyCase) {
    struct Case {
        const char* name;
        // Several spellings may lead to one key, as "left ctrl" and "Left Control" do, while "[1]"
        // and "1" stay apart as the keypad and the top-row digit.
        KeyCode code;
    } cases[] = {{"e", KeyCode::E},          {"E", KeyCode::E},
                 {"tab", KeyCode::Tab},      {"left ctrl", KeyCode::LeftControl},
                 {"Left Control", KeyCode::LeftControl},
                 {"mouse 0", KeyCode::Mouse0}, {"Mouse 0", KeyCode::Mouse0},
                 {"space", KeyCode::Space},  {"[1]", KeyCode::Keypad1},
                 {"1", KeyCode::Alpha1},     {"up", KeyCode::UpArrow},
                 {"Escape", KeyCode::Escape}, {"right shift", KeyCode::RightShift}};
    for (auto& c : cases) EXPECT_EQ(keyCodeFromKeyName(c.name), c.code) << c.name;
    EXPECT_FALSE(keyCodeFromKeyName("left elbow").has_value());
    // The lookup above reports an unknown name by an empty optional; parseKeyName throws for the
    // same text.
    EXPECT_THROW(Input::parseKeyName("left elbow"), std::invalid_argument);
}

TEST(Input, HeldDownAndUpFollowTheFrames) {
    Input in;
    auto script = std::make_shared<ScriptedInput>();
    // E is held from frame 1 until its release in frame 3. The tap presses Tab in frame 5 and,
    // lasting one frame, releases it in frame 6.
    script->keyDown(1, KeyCode::E);
    script->keyUp(3, KeyCode::E);
    script->tap(5, KeyCode::Tab, 1);
    script->axis(2, "Horizontal", 0.5f);
    in.addSource(script);

    // Each beginFrame moves the state on to that frame, so the down and up answers hold for this
    // frame alone while getKey lasts as long as the key is held.
    in.beginFrame(1);
    EXPECT_TRUE(in.getKey(KeyCode::E));
    EXPECT_TRUE(in.getKeyDown("e"));
    in.beginFrame(2);
    EXPECT_TRUE(in.getKey("E"));
    EXPECT_FALSE(in.getKeyDown(KeyCode::E));  // went down once only
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
    in.beginFrame(3);
    EXPECT_FALSE(in.getKey(KeyCode::E));
    EXPECT_TRUE(in.getKeyUp(KeyCode::E));
    in.beginFrame(5);
    EXPECT_TRUE(in.getKeyDown("tab"));
    in.beginFrame(6);
    EXPECT_TRUE(in.getKeyUp("tab"));
    // An unknown axis name throws instead of reading as 0, so a misspelt name is noticed.
    EXPECT_THROW(in.getAxis("Jumpiness"), std::invalid_argument);
}

TEST(Input, KeysDriveTheMovementAxes) {
    Input in;
    in.setKey(KeyCode::W, true);
    in.setKey(KeyCode::D, true);
    in.setKey(KeyCode::A, true);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.0f);  // left and right cancel
    // The set value is added to what the keys give: 0.8 + 1 - 1 = 0.8 while D and A are both held.
    // Releasing A below would make it 0.8 + 1 = 1.8, which is cut to 1.
    in.setAxis("Horizontal", 0.8f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.8f);
    in.setKey(KeyCode::A, false);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1.0f);  // clamped
}

}  // namespace
