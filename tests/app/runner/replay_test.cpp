// Replay files: every kind of change, written and read back, and bad lines named by line.
#include "app/runner/replay.h"

#include <gtest/gtest.h>

namespace dusk {
namespace {

// Ten lines of text give eight changes, because the comment line and the blank line yield none.
// The trailing comment after W and the carriage return after -0.5 must not end up in the values
// read.
TEST(Replay, ReadsEveryKindOfChange) {
    auto events = parseReplay(
        "# a walk\n"
        "1 cursor locked\n"
        "1 key down W   # forward\n"
        "\n"
        "40 axis Mouse X -0.5\r\n"
        "60 key up W\n"
        "70 pointer 100 200\n"
        "71 pointer down 0 100.5 200\n"
        "72 pointer up 0 100.5 200\n"
        "80 cursor free\n",
        "walk.replay");
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].type, InputEvent::Type::CursorLocked);
    EXPECT_EQ(events[1].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(events[1].key, KeyCode::W);
    EXPECT_EQ(events[2].frame, 40);
    // The axis name contains a space, so only the last word of the line is the value.
    EXPECT_EQ(events[2].axis, "Mouse X");
    EXPECT_FLOAT_EQ(events[2].value, -0.5f);
    EXPECT_EQ(events[4].pointer, glm::vec2(100, 200));
    EXPECT_EQ(events[5].type, InputEvent::Type::PointerDown);
    EXPECT_FLOAT_EQ(events[5].pointer.x, 100.5f);
    EXPECT_EQ(events[7].type, InputEvent::Type::CursorFree);
}

// The word "key" may be left out, an axis name may be quoted, and pointer-down may be one word;
// the results are the same event types as the long forms give.
TEST(Replay, ReadsTheShortFormsToo) {
    auto events = parseReplay("# duskhouse replay\n3 down E\n4 up E\n5 axis \"Mouse Y\" 0.5\n6 pointer-down 1 10 20\n", "x");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(events[1].type, InputEvent::Type::KeyUp);
    EXPECT_EQ(events[2].axis, "Mouse Y");
    EXPECT_EQ(events[3].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(events[3].button, 1);
}

TEST(Replay, WritingAndReadingGiveTheSameChanges) {
    ReplayWriter w;
    w.cursor(1, true);
    w.keyDown(2, KeyCode::LeftControl);
    w.axis(3, "Mouse ScrollWheel", 0.1f);
    w.pointerButton(4, 1, true, {3.25f, 4});
    w.pointer(5, {7, 8});
    w.keyUp(6, KeyCode::LeftControl);
    auto back = parseReplay(w.text(), "x");
    // Comparing the rewritten text covers each change at once, whatever its type.
    EXPECT_EQ(writeReplay(back), w.text());
    // The float 0.1f must print as 0.1 and not with the extra digits of its stored value. A name
    // with single inner spaces is written without quotes.
    EXPECT_EQ(formatReplayLine(back[2]), "3 axis Mouse ScrollWheel 0.1");
}

// Any axis name comes back as it was written: spaces, quotes, a comment mark, nothing at all.
TEST(Replay, AxisNamesOfAnyShapeComeBackTheSame) {
    // Each name would be easy to lose when written bare: an empty one vanishes, padding collapses,
    // # starts a comment, and the last one ends in a word that looks like the value.
    for (const char* name : {"Mouse X", "", "  padded ", "two  spaces", "tab\there", "say \"hi\"", "back\\slash",
                             "# not a comment", "Mouse X 0.5"}) {
        ReplayWriter w;
        w.axis(7, name, -0.25f);
        // The following line shows that an awkward name does not swallow what comes after it, so
        // two changes must come back.
        auto back = parseReplay(w.text() + "8 key down E # a comment\n", "x");
        ASSERT_EQ(back.size(), 2u) << w.text();
        EXPECT_EQ(back[0].axis, name) << w.text();
        // -0.25 is exact in binary, so plain equality is enough.
        EXPECT_EQ(back[0].value, -0.25f);
        EXPECT_EQ(writeReplay({back[0]}), w.text());
    }
}

// Frames are polled in rising order. Frame 1 comes before the first change, so E is still up;
// frame 2 presses it and frame 3 releases it.
TEST(Replay, ChangesReachTheInputAtTheirFrame) {
    Input input;
    ScriptedInput script(parseReplay("2 key down E\n3 key up E\n", "x"));
    script.poll(input, 1);
    EXPECT_FALSE(input.getKey(KeyCode::E));
    script.poll(input, 2);
    EXPECT_TRUE(input.getKey(KeyCode::E));
    script.poll(input, 3);
    EXPECT_FALSE(input.getKey(KeyCode::E));
}

struct BadLine {
    const char* text;
    const char* message;
};

class BadReplay : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadReplay, NamesTheFileAndLine) {
    try {
        parseReplay(std::string("1 key down E\n") + GetParam().text + "\n", "walk.replay");
        FAIL() << "accepted";
    } catch (const ReplayError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
        EXPECT_EQ(e.line(), 2);
    }
}

// Each case spoils one part of a line, and the message is compared whole, so rewording an error in
// the parser means changing it here too.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadReplay,
    ::testing::Values(
        BadLine{"x key down E", "walk.replay:2: 'x' is not a frame number (a whole number from 0)"},
        BadLine{"5 key down Ee", "walk.replay:2: 'Ee' is not a key code name (such as E, Space, LeftControl, Mouse0)"},
        BadLine{"5 key press E", "walk.replay:2: 'press': a key goes 'down' or 'up'"},
        BadLine{"5 axis Mouse X fast", "walk.replay:2: 'fast' is not a number"},
        BadLine{"5 cursor hidden", "walk.replay:2: 'hidden': the cursor is 'locked' or 'free'"},
        BadLine{"5 pointer down 9 1 2", "walk.replay:2: '9' is not a pointer button (0 to 6)"},
        BadLine{"5 jump", "walk.replay:2: 'jump' is not a change; expected key, axis, cursor or pointer"},
        BadLine{"5", "walk.replay:2: a frame number needs a change after it (key, axis, cursor, pointer)"}));

}  // namespace
}  // namespace dusk
