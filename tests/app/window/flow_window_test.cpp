// What a player sees of being hurt, of dying and of the prompts while holding a thing, in
// the house drawn by the window at half size: a hit floods the screen's edges with red (and
// is heard), a death restarts the house under a card that fades, and the examine bar names
// each key and what it does in letters light enough to read; and the opening shows the hall.
// One run writes several screenshots, so a before and an after come from the same play, and
// it may leave the other frames undrawn.
#include "app/runner/runner.h"
#include "app/window/game_window.h"
#include "app/window/png_file.h"
#include "app/window/window.h"
#include "engine/platform/files.h"
#include "tests/src/support/headless_run.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Area {
    int x, y, w, h;  // pixels of the 1280 x 720 layout, from the top left
};

// Mean red minus mean green over an area of the layout, read from a picture of any size.
double redness(const dusk::gfx::Picture& p, Area a) {
    const double sx = p.width / 1280.0, sy = p.height / 720.0;
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(a.y * sy); y < static_cast<int>((a.y + a.h) * sy); ++y)
        for (int x = static_cast<int>(a.x * sx); x < static_cast<int>((a.x + a.w) * sx); ++x) {
            const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            sum += px[0] - px[1];
            ++n;
        }
    return n ? sum / n : 0.0;
}

// Pixels of an area brighter than `above`: text drawn there.
int brightPixels(const dusk::gfx::Picture& p, Area a, int above) {
    const double sx = p.width / 1280.0, sy = p.height / 720.0;
    int n = 0;
    for (int y = static_cast<int>(a.y * sy); y < static_cast<int>((a.y + a.h) * sy); ++y)
        for (int x = static_cast<int>(a.x * sx); x < static_cast<int>((a.x + a.w) * sx); ++x) {
            const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            if (0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2] > above) ++n;
        }
    return n;
}

class FlowWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = dusk::window::Window::displayProblem(); !why.empty()) GTEST_SKIP() << "no display: " << why;
        dusk::window::installGameWindow();
        dir = fs::temp_directory_path() / ("dusk_flow_window_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        o.headless = false;
        o.level = "house";
        o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
        o.dataDir = (dir / "data").string();
        o.noSound = true;
        o.size = "640x360";
        o.dtGiven = true;
        o.dt = 0.02;
        o.quitAfter = true;
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    std::string run() {
        std::ostringstream out;
        EXPECT_EQ(dusk::runHeadless(o, out), 0) << out.str();
        return out.str();
    }
    dusk::gfx::Picture picture(const std::string& name, const std::string& log) {
        auto p = dusk::gfx::readPng(dir / name);
        EXPECT_TRUE(p) << name << " was not written\n" << log;
        return p ? *p : dusk::gfx::Picture{};
    }
    std::string shot(const std::string& name, int frame) { return (dir / name).string() + "@" + std::to_string(frame); }
    fs::path dir;
    dusk::RunOptions o;
};

// A blow of 10 at frame 5: a quarter second later the red rim of the pain picture lies over
// the dark hall's edges (the middle of the view stays clear), and the hurt cry was played.
TEST_F(FlowWindow, AHitFloodsTheScreensEdgesWithRedAndIsHeard) {
    o.calls = {"Player:HealthManager.ApplyDamage=10@5"};
    o.logSounds = true;
    o.screenshot = shot("before.png", 4);
    o.moreScreenshots = {shot("after.png", 18)};
    const std::string log = run();
    const auto before = picture("before.png", log), after = picture("after.png", log);
    ASSERT_EQ(after.width, 640) << log;
    const Area leftEdge{0, 200, 60, 300}, topEdge{300, 0, 680, 50}, middle{560, 300, 160, 120};
    EXPECT_GT(redness(after, leftEdge), redness(before, leftEdge) + 40) << "no red at the left edge after the hit";
    EXPECT_GT(redness(after, topEdge), redness(before, topEdge) + 40) << "no red at the top edge after the hit";
    EXPECT_LT(redness(after, middle), redness(before, middle) + 15) << "the view's middle is covered";
    EXPECT_NE(log.find("Sound one-shot 'player_hurt'"), std::string::npos) << log;
}

// The hall table's note taken up (the walkthrough's first steps): under it the bar shows G
// with "Put back", the mouse with "Turn" and X with "Examine", the key letters light on their
// dark caps.
TEST_F(FlowWindow, TheExamineBarNamesItsKeysAndWhatTheyDo) {
    dusk::files::writeText(dir / "note.replay",
                           "5 axis Mouse X 0.60100\n5 axis Mouse Y -0.92540\n6 axis Mouse X 0\n6 axis Mouse Y 0\n"
                           "10 key down G\n11 key up G\n");
    o.replay = (dir / "note.replay").string();
    o.dumps = {"HUD/InGameHUD/DownExamineUI@24"};
    o.screenshot = shot("note.png", 24);
    const std::string log = run();
    const size_t at = log.find("{\"dump\": \"HUD/InGameHUD/DownExamineUI\"");
    ASSERT_NE(at, std::string::npos) << log;
    ASSERT_TRUE(nlohmann::json::parse(log.substr(at, log.find('\n', at) - at))["activeInHierarchy"].get<bool>())
        << "the examine bar is not up\n"
        << log;
    const auto p = picture("note.png", log);
    ASSERT_EQ(p.width, 640) << log;
    // The bar's middle is 50 px above the bottom; its three buttons start at x 290, 530 and
    // 770, each a 34 px key cap (the mouse's picture for the second) and then its word.
    const int mid = 720 - 50;
    for (int left : {290, 770}) {
        EXPECT_GT(brightPixels(p, {left + 8, mid - 9, 18, 18}, 90), 4) << "no light key letter at x " << left;
        // The cap keeps to its place as the bar shrinks with the window, clear of the word.
        EXPECT_EQ(brightPixels(p, {left - 14, mid - 20, 13, 40}, 40), 0) << "the key cap spills out of its place at x " << left;
        EXPECT_GT(brightPixels(p, {left + 44, mid - 11, 60, 22}, 140), 8) << "no word beside the key at x " << left;
    }
    EXPECT_GT(brightPixels(p, {530 + 44, mid - 11, 50, 22}, 140), 8) << "no word beside the mouse";
}

// On a touch screen the same bar stays at the bottom, under the note, in the gap between the
// move pad and the thumb buttons (it used to climb over the band they keep free, to the
// middle of the note), and G and X, which it names, have buttons of their own at the top.
TEST_F(FlowWindow, OnATouchScreenTheExamineBarStaysUnderTheNoteAndItsKeysHaveButtons) {
    dusk::files::writeText(dir / "note.replay",
                           "5 axis Mouse X 0.60100\n5 axis Mouse Y -0.92540\n6 axis Mouse X 0\n6 axis Mouse Y 0\n"
                           "10 key down G\n11 key up G\n");
    o.replay = (dir / "note.replay").string();
    o.touch = true;
    o.screenshot = shot("touch_note.png", 24);
    const std::string log = run();
    const auto p = picture("touch_note.png", log);
    ASSERT_EQ(p.width, 640) << log;
    const int bottom = 720 - 50, middle = 720 - 335;
    for (int left : {290, 770}) {
        EXPECT_GT(brightPixels(p, {left + 44, bottom - 11, 60, 22}, 140), 8) << "no word at the bottom at x " << left;
        EXPECT_EQ(brightPixels(p, {left + 44, middle - 11, 60, 22}, 140), 0) << "a word over the middle at x " << left;
    }
    // The buttons' letters: G right of the inventory key, X left of the pause key (46.8 px
    // is a button's radius).
    for (int x : {static_cast<int>(4.4f * 46.8f), static_cast<int>(1280 - 4.4f * 46.8f)})
        EXPECT_GT(brightPixels(p, {x - 14, 75 - 14, 28, 28}, 160), 10) << "no button letter at x " << x;
}

// The note's text opened on a touch screen: the paper panel in the middle is left clear of
// the buttons at the top, its top corners the same plain paper as its empty lower part.
TEST_F(FlowWindow, OnATouchScreenTheNotesPaperIsClearOfTheButtons) {
    dusk::files::writeText(dir / "read.replay",
                           "5 axis Mouse X 0.60100\n5 axis Mouse Y -0.92540\n6 axis Mouse X 0\n6 axis Mouse Y 0\n"
                           "10 key down G\n11 key up G\n40 key down X\n41 key up X\n");
    o.replay = (dir / "read.replay").string();
    o.touch = true;
    o.drawShotsOnly = true;
    o.screenshot = shot("read.png", 50);
    const std::string log = run();
    const auto p = picture("read.png", log);
    ASSERT_EQ(p.width, 640) << log;
    auto at = [&](int x, int y) { return &p.rgba[static_cast<size_t>((y * p.height / 720) * p.width + x * p.width / 1280) * 4]; };
    const auto* paper = at(640, 500);
    ASSERT_GT(paper[0], 150) << "the paper is not open\n" << log;
    // The paper's top corners, just inside its edges (the panel is 640 x 560, centred).
    for (int x0 : {324, 916}) {
        int unlike = 0;
        for (int y = 84; y < 120; y += 2)
            for (int x = x0; x < x0 + 40; x += 2)
                for (int c = 0; c < 3; ++c) unlike += std::abs(at(x, y)[c] - paper[c]) > 24;
        EXPECT_EQ(unlike, 0) << "something covers the paper's corner at x " << x0;
    }
}

// The inventory opened while a hint shows (the cart's "Something clicks behind the wall.",
// then Tab for the revolver): the panel covers the hint, which would otherwise read through
// it between the chosen item's name and its description.
TEST_F(FlowWindow, TheInventoryPanelCoversAHintBehindIt) {
    dusk::files::writeText(dir / "tab.replay", "8 key down Tab\n9 key up Tab\n");
    o.replay = (dir / "tab.replay").string();
    o.calls = {"GAMEMANAGER:Dravik_GameManager.ShowHint=Something clicks behind the wall.@3"};
    o.drawShotsOnly = true;
    o.screenshot = shot("hint.png", 6);
    o.moreScreenshots = {shot("tab.png", 14)};
    const std::string log = run();
    const auto hint = picture("hint.png", log), tab = picture("tab.png", log);
    ASSERT_EQ(tab.width, 640) << log;
    const Area hintRow{440, 556, 400, 30};
    ASSERT_GT(brightPixels(hint, hintRow, 120), 20) << "the hint did not show\n" << log;
    EXPECT_EQ(brightPixels(tab, hintRow, 24), 0) << "the hint reads through the inventory";
}

// A killing blow at frame 5: the house starts over at once, under a dark card that says so,
// which fades within a few seconds and leaves the hall to play in. A level started any
// other way opens without it.
TEST_F(FlowWindow, ADeathRestartsTheHouseUnderACardThatFades) {
    o.calls = {"Player:HealthManager.ApplyDamage=200@5"};
    o.drawShotsOnly = true;
    o.screenshot = shot("alive.png", 3);
    o.moreScreenshots = {shot("card.png", 20), shot("later.png", 175)};
    const std::string log = run();
    ASSERT_NE(log.find("Analytics: deathhouse"), std::string::npos) << log;
    const auto alive = picture("alive.png", log), card = picture("card.png", log), later = picture("later.png", log);
    ASSERT_EQ(card.width, 640) << log;
    const Area heading{440, 280, 400, 80};
    EXPECT_GT(redness(card, heading), redness(alive, heading) + 10) << "no red heading on the card";
    EXPECT_LT(redness(later, heading), redness(alive, heading) + 3) << "the card has not gone";
    EXPECT_GT(brightPixels(card, {440, 385, 400, 30}, 120), 40) << "no line under the heading";
}

// --draw-shots-only draws just the pictured frames of a long replay, and they come out as
// when every frame is drawn: a scare's white flash, which fades from frame to frame, too.
TEST_F(FlowWindow, PicturesTakenWithoutDrawingTheOtherFramesAreTheSame) {
    o.size = "320x180";
    o.calls = {"Player/CameraHolder:JumpscareEffects.Scare=33@2"};
    o.screenshot = shot("flash_all.png", 12);
    o.moreScreenshots = {shot("late_all.png", 40)};
    const std::string everyFrame = run();
    o.drawShotsOnly = true;
    o.screenshot = shot("flash_some.png", 12);
    o.moreScreenshots = {shot("late_some.png", 40)};
    const std::string someFrames = run();
    for (const char* name : {"flash", "late"}) {
        const auto all = picture(std::string(name) + "_all.png", everyFrame);
        const auto some = picture(std::string(name) + "_some.png", someFrames);
        ASSERT_EQ(all.width, 320) << everyFrame;
        EXPECT_EQ(all.rgba, some.rgba) << name;
    }
}

// The house's opening: 30 seconds of the intro camera drifting through the hall before the
// player takes over. The hall's lamps are dark then, so the camera carries a faint cold light
// of its own; without it the intro is half a minute of black under the caption.
TEST_F(FlowWindow, TheHousesIntroShowsTheHall) {
    nlohmann::json house = spine_test::levelToCopy("house.json");
    for (nlohmann::json& obj : house["objects"])
        if (obj["name"] == "LEVELINTRO")
            for (nlohmann::json& c : obj["components"])
                if (c["type"] == "SceneManger") c["fields"]["introWhenOpenedDirectly"] = true;
    dusk::files::writeText(dir / "house.json", house.dump(1));
    o.level = (dir / "house.json").string();
    o.drawShotsOnly = true;
    o.dumps = {"Player@250"};
    o.screenshot = shot("intro.png", 250);
    const std::string log = run();
    const size_t at = log.find("{\"dump\": \"Player\"");
    ASSERT_NE(at, std::string::npos) << log;
    ASSERT_FALSE(nlohmann::json::parse(log.substr(at, log.find('\n', at) - at))["active"].get<bool>())
        << "the intro is not playing\n"
        << log;
    const auto p = picture("intro.png", log);
    ASSERT_EQ(p.width, 640) << log;
    // Above the caption: walls and the ladder, not black.
    int lit = 0;
    for (int y = 0; y < p.height * 2 / 3; ++y)
        for (int x = 0; x < p.width; ++x) {
            const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            lit += 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2] > 30.0;
        }
    EXPECT_GT(lit, p.width * p.height / 6) << "the hall hardly shows in the intro";
}

// Carrying the kitchen's loose box (its scenario replay): the bar under it says what G, the
// held button, T and the wheel do, each word beside its key, in two rows.
TEST_F(FlowWindow, TheGrabBarNamesWhatEachKeyDoes) {
    o.replay = std::string(DUSK_SOURCE_DIR) + "/tests/src/interaction/replays/house_loose_box.replay";
    o.drawShotsOnly = true;
    o.screenshot = shot("carry.png", 120);
    const std::string log = run();
    const auto p = picture("carry.png", log);
    ASSERT_EQ(p.width, 640) << log;
    // Two buttons a row from x 410 and 650, the rows 70 and 30 px above the bottom: the key
    // (or mouse) and then the word.
    for (int row : {720 - 70, 720 - 30})
        for (int left : {410, 650})
            EXPECT_GT(brightPixels(p, {left + 44, row - 11, 60, 22}, 140), 8)
                << "no word beside the key at x " << left << ", y " << row;
}

// On a touch screen the HUD's centred lines keep low, in the gap between the move pad and
// the thumb buttons, under what they name: they used to climb with the band the corners keep
// free to the middle of the view, and "Grandmother's vase" was written across the vase. On
// a wide screen and on a phone's 800 x 600, where the HUD shrinks with the width.
TEST_F(FlowWindow, OnATouchScreenTheHintAndTheGrabBarStayLow) {
    struct Word {
        float x, y;  // its middle, in layout pixels of the HUD from the bottom middle
        float w;
        bool lookAbove = true;  // false where the carried box's own ring would be met up there
    };
    struct Case {
        const char* replay;
        int frame;
        std::vector<Word> words;
    };
    const Case cases[] = {
        {"house_vase.replay", 35, {{0, 150, 180}}},                      // the hint
        {"house_loose_box.replay", 120, {{-156, 70, 60}, {84, 30, 60, false}}},  // "Drop", "Nearer, farther"
    };
    for (glm::ivec2 size : {glm::ivec2(640, 360), glm::ivec2(800, 600)})
        for (const Case& c : cases) {
            o.replay = std::string(DUSK_SOURCE_DIR) + "/tests/src/interaction/replays/" + c.replay;
            o.touch = true;
            o.size = std::to_string(size.x) + "x" + std::to_string(size.y);
            o.drawShotsOnly = true;
            const std::string name = o.size + "_" + c.replay + ".png";
            o.screenshot = shot(name, c.frame);
            const std::string log = run();
            const auto p = picture(name, log);
            ASSERT_EQ(p.width, size.x) << log;
            // The controls are sized by the screen's short side, the HUD by its layout scale;
            // 0.02 of the short side is the margin kept at the bottom, 0.376 the move pad's top.
            const float k = std::min(size.x / 1280.0f, size.y / 720.0f), unit = static_cast<float>(std::min(size.x, size.y));
            auto area = [&](const Word& word, float lift) {  // screen pixels to the layout's
                const float cx = size.x / 2.0f + word.x * k, cy = 0.02f * unit + lift + word.y * k;
                const float sx = 1280.0f / size.x, sy = 720.0f / size.y;
                return Area{static_cast<int>((cx - word.w * k / 2) * sx), static_cast<int>((size.y - cy - 11 * k) * sy),
                            static_cast<int>(word.w * k * sx), static_cast<int>(22 * k * sy)};
            };
            for (const Word& word : c.words) {
                EXPECT_GT(brightPixels(p, area(word, 0.0f), 140), 4) << c.replay << " at " << o.size << ": no words low";
                if (word.lookAbove) {
                    EXPECT_EQ(brightPixels(p, area(word, 0.376f * unit), 140), 0)
                        << c.replay << " at " << o.size << ": words over the view";
                }
            }
        }
}

}  // namespace
