/*
 * Presses a keypad's numbered keys and checks the entry, the display, the two lights, the sounds
 * and the counts of granted and denied outcomes. Each test builds a fresh WorldScene and gives
 * addKeypad the code to expect. Digits collect in numberInsert until confirm judges them: a match
 * shuts the keypad to further input, a mismatch empties the entry and blocks digits until the
 * message clears. s.key returns the number of sounds a press made, so 0 marks an ignored key.
 */
#include "tests/src/world/world_scene.h"

#include <gtest/gtest.h>

using world_test::WorldScene;

namespace {
constexpr int Del = Keypad::kDelete;
constexpr int Ok = Keypad::kConfirm;
}  // namespace

TEST(Keypad, RightCodeGrantsOnceAndOpensForGood) {
    WorldScene s;
    auto& k = s.addKeypad(4071);
    s.type({4, 0, 7, 1});
    EXPECT_EQ(s.display->text, "4071");
    // The entry holds four digits at most: with 4071 in place the 9 is dropped, neither appended
    // nor pushed in for an older digit.
    EXPECT_EQ(s.key(9), 0u) << "a fifth digit makes no sound";
    EXPECT_EQ(s.display->text, "4071");
    EXPECT_EQ(s.displayColor(), "white");

    s.key(Ok);
    EXPECT_EQ(s.granted, 1);
    EXPECT_EQ(s.denied, 0);
    EXPECT_EQ(s.display->text, "GRANTED");
    EXPECT_EQ(s.displayColor(), "green");
    EXPECT_EQ(s.red->sharedMaterial(), s.off.get());
    EXPECT_EQ(s.green->sharedMaterial(), s.greenOn.get());
    EXPECT_TRUE(k.m_accessGranted);
    // 0.9 s and then 1.1 s in total bracket the second for which the message stays up.
    s.wait(0.9);
    EXPECT_EQ(s.display->text, "GRANTED");
    s.wait(0.2);
    EXPECT_EQ(s.display->text, "");
    EXPECT_EQ(s.displayColor(), "white");

    // Open for good: every button is dead, nothing sounds, nothing fires again.
    for (int n = 0; n < 12; ++n) EXPECT_EQ(s.key(n), 0u) << n;
    s.type({4, 0, 7, 1, Ok});
    // Outlasts a message, so a late second grant or denial would still be counted.
    s.wait(1.5);
    EXPECT_EQ(s.granted, 1);
    EXPECT_EQ(s.denied, 0);
    EXPECT_EQ(k.numberInsert, "");
    EXPECT_TRUE(k.m_accessGranted);
}

TEST(Keypad, WrongCodeDeniesClearsAndLetsThePlayerRetry) {
    // One entry is too short, the other has full length with only its last digit wrong.
    for (auto entry : {std::vector<int>{1, 2}, std::vector<int>{4, 0, 7, 2}}) {
        WorldScene s;
        auto& k = s.addKeypad(4071);
        for (int d : entry) s.key(d);
        s.key(Ok);
        EXPECT_EQ(s.denied, 1);
        EXPECT_EQ(s.granted, 0);
        EXPECT_EQ(s.display->text, "DENIED");
        EXPECT_EQ(s.displayColor(), "red");
        // The entry empties at once while DENIED still shows; left in place, 1 and 2 would run
        // into the retry and spoil 4071.
        EXPECT_EQ(k.numberInsert, "");
        EXPECT_EQ(s.red->sharedMaterial(), s.redOn.get()) << "the lights keep their look";
        EXPECT_EQ(s.green->sharedMaterial(), s.off.get());
        EXPECT_EQ(s.key(5), 0u) << "digits are ignored while DENIED shows";
        EXPECT_EQ(k.numberInsert, "");
        s.wait(1.1);
        EXPECT_EQ(s.display->text, "");
        EXPECT_EQ(s.displayColor(), "white");
        s.type({4, 0, 7, 1, Ok});
        EXPECT_EQ(s.granted, 1);
        EXPECT_EQ(s.denied, 1);
    }
}

TEST(Keypad, DeleteAndConfirmOnlyActOnAnEntry) {
    struct Case {
        std::vector<int> before;
        int press;
        size_t sounds;
        std::string after;
        int denied;
    };
    // In the fifth case 31 shrinks to 3 and then to nothing, so the third delete has nothing to
    // remove and stays silent.
    const Case cases[] = {
        {{3, 1, 4}, Del, 1, "31", 0},
        {{3}, Del, 1, "", 0},
        {{}, Del, 0, "", 0},
        {{}, Ok, 0, "", 0},
        {{3, 1, Del, Del}, Del, 0, "", 0},
        {{3, 1, Del}, Ok, 0, "", 1},
    };
    for (const Case& c : cases) {
        WorldScene s;
        s.addKeypad(4071);
        for (int d : c.before) s.key(d);
        EXPECT_EQ(s.key(c.press), c.sounds) << c.after;
        EXPECT_EQ(s.keypad->numberInsert, c.after);
        EXPECT_EQ(s.denied, c.denied) << c.after;
        // After a denial the display reads DENIED while the entry is empty, so the two match only
        // without one.
        if (!c.denied) {
            EXPECT_EQ(s.display->text, c.after);
        }
    }
}

TEST(Keypad, ClicksAndOutcomesSoundAtTheListener) {
    WorldScene s;
    s.addKeypad(12);
    s.buttons[1]->UseObject();
    EXPECT_EQ(s.lastSoundAt(), glm::vec3(0, 1.6f, 0));
    s.step();
    s.type({2, Ok});
    EXPECT_EQ(s.lastSoundAt(), glm::vec3(0, 1.6f, 0));
    EXPECT_EQ(s.engine.system<dusk::AudioSystem>().voices().back().params.clip->name, "granted");
}

TEST(Keypad, SetAccessGrantedOpensQuietly) {
    WorldScene s;
    auto& k = s.addKeypad(4071);
    s.type({4, 0});
    size_t before = s.sounds();
    k.SetAccessGranted();
    EXPECT_EQ(s.sounds(), before);
    EXPECT_EQ(s.granted, 0);
    EXPECT_TRUE(k.m_accessGranted);
    EXPECT_FALSE(k.enableInsert);
    EXPECT_EQ(k.numberInsert, "");
    EXPECT_EQ(s.red->sharedMaterial(), s.off.get());
    EXPECT_EQ(s.green->sharedMaterial(), s.greenOn.get());
    // Steps on to show that no later frame blanks the 40, although the entry behind it is already
    // empty.
    s.step(3);
    EXPECT_EQ(s.display->text, "40") << "the display is left as it was";
    EXPECT_EQ(s.key(1), 0u);
}

TEST(Keypad, ButtonWithoutAKeypadSaysSoAndDoesNothing) {
    WorldScene s;
    auto& loose = s.engine.createObject("LooseButton");
    auto* b = loose.addComponent<KeypadButton>();
    s.step();
    EXPECT_TRUE(s.errorLogged("LooseButton: a keypad button needs a Keypad on its parent"));
    b->UseObject();
    s.step();
}

TEST(Keypad, KeysThatDoNotExistAreRefused) {
    WorldScene s;
    auto& k = s.addKeypad(4071);
    // 12 is the first number past confirm, 47 lies far beyond it and -1 below the digits.
    for (int bad : {12, 47, -1}) {
        size_t before = s.sounds();
        k.InsertCode(bad);
        EXPECT_EQ(s.sounds(), before) << bad;
        EXPECT_EQ(k.numberInsert, "") << bad;
    }
    EXPECT_TRUE(s.warningLogged("Keypad: keypad key 12 does not exist (0-9 digits, 10 delete, 11 confirm)"));
    // This key does sit under a keypad, so its number alone is what gets refused.
    auto& stray = s.engine.createObject("Key12", &k.gameObject());
    stray.addComponent<KeypadButton>()->number = 12;
    s.step();
    EXPECT_TRUE(s.errorLogged("Keypad/Key12: keypad button number 12 is not a key (0-9 digits, 10 delete, 11 confirm)"));
}
