// The game's window as the binary runs it, on a tiny level of its own: a replay's look axes
// reach the game through the window's input, --call works with --screenshot and
// --quit-after alone, and the phone's adverts are answered without a card unless asked for.
// And the house's racing heart, drawn beside the health read-out while the monster is near,
// the house drawn at the highest quality in a window of another size, and the bedroom's
// scare charging at the player.
#include "app/runner/runner.h"
#include "app/window/game_window.h"
#include "app/window/png_file.h"
#include "app/window/window.h"
#include "engine/platform/files.h"
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double meanLuma(const dusk::gfx::Picture& p, glm::vec4 r) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y * p.height); y < static_cast<int>((r.y + r.w) * p.height); ++y)
        for (int x = static_cast<int>(r.x * p.width); x < static_cast<int>((r.x + r.z) * p.width); ++x) {
            const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            sum += 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
            ++n;
        }
    return n ? sum / n : 0.0;
}

class WindowPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = dusk::window::Window::displayProblem(); !why.empty()) GTEST_SKIP() << "no display: " << why;
        dusk::window::installGameWindow();
        dir = fs::temp_directory_path() / ("dusk_window_play_" + std::to_string(::getpid()));
        fs::create_directories(dir / "data");
        dusk::files::writeText(dir / "room.json", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
        dusk::files::writeText(dir / "look.replay", "1 cursor locked\n2 axis Mouse X 1\n4 axis Mouse X 0\n");
        o.headless = false;
        o.level = (dir / "room.json").string();
        o.dataDir = (dir / "data").string();
        o.noSound = true;
        o.size = "320x180";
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
    fs::path dir;
    dusk::RunOptions o;
};

TEST_F(WindowPlay, AReplaysLookAndTheCallsReachTheGameAndNoAdvertCardShows) {
    o.replay = (dir / "look.replay").string();
    o.screenshot = (dir / "shot.png").string() + "@6";
    o.dumps = {"Main Camera:WalkCamera@5"};
    o.calls = {"AndroidObj.Ad2Func@2", "AndroidObj.Ad1Func=1@3"};
    std::string out = run();
    // Two frames of "Mouse X" 1 at the walking camera's 30° per unit.
    EXPECT_NE(out.find("\"yaw\": 60"), std::string::npos) << out;
    EXPECT_EQ(out.find("插屏广告"), std::string::npos) << "the bridge's trace lines stay off the console\n" << out;
    // The desktop answers the video advert at once, as a successful call; no advert
    // registered a callback, so the bridge says so.
    EXPECT_NE(out.find("此委托没有数据VideoClick"), std::string::npos) << out;
    auto shot = dusk::gfx::readPng(dir / "shot.png");
    ASSERT_TRUE(shot);
    EXPECT_LT(meanLuma(*shot, {0.25f, 0.35f, 0.1f, 0.1f}), 120.0) << "no advert card";
}

TEST_F(WindowPlay, TheAdvertCardAndTheTraceLinesShowWhenAskedFor) {
    o.adCard = true;
    o.screenshot = (dir / "card.png").string() + "@4";
    o.calls = {"AndroidObj.Ad2Func@2"};
    o.verbose = true;
    EXPECT_NE(run().find("插屏广告\n"), std::string::npos) << "--verbose shows the trace lines";
    auto shot = dusk::gfx::readPng(dir / "card.png");
    ASSERT_TRUE(shot);
    EXPECT_GT(meanLuma(*shot, {0.25f, 0.35f, 0.1f, 0.1f}), 150.0) << "the card's panel";
}

// Red over green in a rectangle of the picture (fractions of its size, from the top left).
double redness(const dusk::gfx::Picture& p, glm::vec4 r) {
    double red = 0, green = 0;
    for (int y = static_cast<int>(r.y * p.height); y < static_cast<int>((r.y + r.w) * p.height); ++y)
        for (int x = static_cast<int>(r.x * p.width); x < static_cast<int>((r.x + r.z) * p.width); ++x) {
            const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            red += px[0];
            green += px[1];
        }
    return red - green;
}

// Standing behind the monster in the bedroom, unseen, the player's heart shows in red above
// the health read-out; the other bottom corner stays as dark as the room.
TEST_F(WindowPlay, TheRacingHeartIsDrawnWhileTheMonsterIsNear) {
    nlohmann::json house = spine_test::levelToCopy("house.json");
    for (nlohmann::json& obj : house["objects"]) {
        if (obj["name"] == "Player") obj["transform"]["position"] = nlohmann::json::array({8.7, 1.1, 6.4});
        if (obj["name"] == "Monsters")
            obj["children"][0]["transform"] = {{"position", {6.5, 0, 6.4}}, {"rotation", {0, -90, 0}}};
    }
    dusk::files::writeText(dir / "house.json", house.dump(1));
    o.level = (dir / "house.json").string();
    o.screenshot = (dir / "heart.png").string() + "@20";
    // The HUD is laid out for 1280 x 720 and drawn at half that size in a 640 x 360 window.
    o.size = "640x360";
    run();
    auto shot = dusk::gfx::readPng(dir / "heart.png");
    ASSERT_TRUE(shot);
    // The heart: a 40 px square centred 44 px from the left and 92 px from the bottom of the
    // layout; the middle 30 px of it, and the same square mirrored at the right edge.
    const float w = 30.0f / 1280, h = 30.0f / 720, top = 1.0f - 92.0f / 720 - h / 2;
    const double pixels = 15.0 * 15.0;
    EXPECT_GT(redness(*shot, {44.0f / 1280 - w / 2, top, w, h}), 30.0 * pixels) << "a red heart";
    EXPECT_LT(redness(*shot, {1.0f - 44.0f / 1280 - w / 2, top, w, h}), 5.0 * pixels) << "and nothing red across from it";
}

// A fresh start draws the house at the highest quality, here in a window of another size
// than the HUD's layout.
TEST_F(WindowPlay, TheHouseAtTheHighestQualityDrawsInAHalfHdWindow) {
    dusk::files::writeText(dir / "house.json", spine_test::levelToCopy("house.json").dump(1));
    o.level = (dir / "house.json").string();
    o.screenshot = (dir / "house.png").string() + "@4";
    o.size = "960x540";
    run();
    auto shot = dusk::gfx::readPng(dir / "house.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 960);
    EXPECT_GT(meanLuma(*shot, {0, 0, 1, 1}), 0.5) << "something of the hall is drawn";
}

// Struck by the monster, the player sees the pain picture: the screen's edges run red while
// its middle, where he looks, stays clear.
TEST_F(WindowPlay, AMonstersBlowReddensTheEdgesOfTheScreen) {
    nlohmann::json house = spine_test::levelToCopy("house.json");
    for (nlohmann::json& obj : house["objects"]) {
        if (obj["name"] == "Player") obj["transform"]["position"] = nlohmann::json::array({4.6, 1.1, 6.4});
        if (obj["name"] == "Monsters")
            obj["children"][0]["transform"] = {{"position", {6.5, 0, 6.4}}, {"rotation", {0, -90, 0}}};
    }
    dusk::files::writeText(dir / "house.json", house.dump(1));
    o.level = (dir / "house.json").string();
    o.screenshot = (dir / "pain.png").string() + "@40";  // the first blow lands at frame 33
    o.size = "640x360";
    run();
    auto shot = dusk::gfx::readPng(dir / "pain.png");
    ASSERT_TRUE(shot);
    const double pixels = 0.1 * 640 * 0.1 * 360;
    EXPECT_GT(redness(*shot, {0.0f, 0.0f, 0.1f, 0.1f}), 60.0 * pixels) << "the top left corner";
    EXPECT_GT(redness(*shot, {0.9f, 0.0f, 0.1f, 0.1f}), 60.0 * pixels) << "the top right corner";
    EXPECT_LT(redness(*shot, {0.45f, 0.45f, 0.1f, 0.1f}), 10.0 * pixels) << "the middle stays clear";
}

// Stepping into the bedroom sets off its scare: the monster charges out of the far corner at
// the player. Half a second in, its shining eyes are in the picture, low and to the right of
// where he looks, and nothing else in the dark room shines like them.
TEST_F(WindowPlay, TheBedroomScareChargesAtThePlayerWithShiningEyes) {
    nlohmann::json house = spine_test::levelToCopy("house.json");
    for (nlohmann::json& obj : house["objects"]) {
        if (obj["name"] == "Player") obj["transform"]["position"] = nlohmann::json::array({3.4, 1.1, 6.0});
        if (obj["name"] == "Monsters") obj["active"] = false;
    }
    dusk::files::writeText(dir / "house.json", house.dump(1));
    o.level = (dir / "house.json").string();
    o.calls = {"Player/CameraHolder/LookPivot:MouseLook.SetRotation=90@1"};  // facing into the room
    o.screenshot = (dir / "scare.png").string() + "@16";
    o.size = "640x360";
    run();
    auto shot = dusk::gfx::readPng(dir / "scare.png");
    ASSERT_TRUE(shot);
    auto shining = [&](glm::vec4 r) {
        int n = 0;
        for (int y = static_cast<int>(r.y * shot->height); y < static_cast<int>((r.y + r.w) * shot->height); ++y)
            for (int x = static_cast<int>(r.x * shot->width); x < static_cast<int>((r.x + r.z) * shot->width); ++x) {
                const auto* px = &shot->rgba[static_cast<size_t>(y * shot->width + x) * 4];
                if (0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2] > 150) ++n;
            }
        return n;
    };
    EXPECT_GE(shining({0.5f, 0.6f, 0.4f, 0.35f}), 2) << "the eyes, low on the right";
    EXPECT_EQ(shining({0.0f, 0.0f, 1.0f, 0.45f}), 0) << "the rest of the room is dark";
}

// --seconds follows the clock in the window: the frames run until their times add up to
// the seconds asked for, however long each frame takes; with --dt it is a count of frames,
// as headless.
TEST_F(WindowPlay, SecondsAreTheClocksOrWithDtAFrameCount) {
    o.quitAfter = false;
    o.dumps = {"engine"};
    auto time = [](const std::string& out, const char* key) {
        const size_t at = out.find("{\"dump\": \"engine\"");
        if (at == std::string::npos) return -1.0;
        return nlohmann::json::parse(out.substr(at, out.find('\n', at) - at))["time"][key].get<double>();
    };
    o.seconds = 0.5;
    std::string fixed = run();
    EXPECT_EQ(time(fixed, "frame"), 25) << fixed;
    o.dtGiven = false;
    std::string clock = run();
    // Game time runs with the clock except that a frame longer than a third of a second
    // counts as a third: a run of half a second on the clock has seen at least a third
    // (all of it when no frame was that slow, as on an unloaded machine).
    EXPECT_GE(time(clock, "time"), 1.0 / 3.0 - 1e-9) << clock;
    EXPECT_LT(time(clock, "time"), 0.5 + 0.34) << clock;
}

}  // namespace
