// The options panel and the controls page in the real window, in a level of their own (the
// house draws too slowly on a software renderer): the panel is drawn, clicks on a graphics
// value's ">" and on Apply store the custom setting, and a pad button binds "Use"; the
// quality chosen there is what the next start draws at.
#include "app/runner/runner.h"
#include "app/window/game_window.h"
#include "app/window/png_file.h"
#include "engine/platform/files.h"
#include "src/config/config_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace dusk;
using namespace dusk::gfx;

double meanLuma(const Picture& p, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            sum += 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
        }
    return sum / (w * h);
}

TEST(OptionsWindow, ThePanelsDrawAndTakeClicksAndAPadButtonInTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for a GL window";
    window::installGameWindow();
    // A folder of this run's own: another checkout may run the same test at the same time.
    auto dir = std::filesystem::path(testing::TempDir()) / ("dusk_options_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Shadow size ">" and Apply on the options panel; then Controls, the "Use" row and the
    // pad's X button.
    std::ofstream(dir / "input.replay") << "3 pointer down 0 1222 536\n4 pointer up 0 1222 536\n"
                                           "5 pointer down 0 340 70\n6 pointer up 0 340 70\n"
                                           "8 pointer down 0 640 70\n9 pointer up 0 640 70\n"
                                           "10 pointer down 0 1070 510\n11 pointer up 0 1070 510\n"
                                           "12 key down JoystickButton2\n12 key down E\n";
    RunOptions o;
    o.headless = false;
    o.level = std::string(DUSK_SOURCE_DIR) + "/tests/app/window/levels/options_menu.json";
    o.dataDir = dir.string();
    o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
    o.replay = (dir / "input.replay").string();
    o.calls = {"UI/Options/OptionsPanel.SetActive=true@1"};
    o.frames = 13;
    o.dtGiven = true;
    o.screenshot = (dir / "options.png").string() + "@7";
    o.noSound = true;
    std::ostringstream out;
    ASSERT_EQ(runHeadless(o, out), 0) << out.str();
    auto shot = readPng(dir / "options.png");
    ASSERT_TRUE(shot) << out.str();
    ASSERT_EQ(shot->width, 1280);
    // The Apply button (centre 340, 70 from the bottom) stands out of the panel beside it.
    const int top = shot->height - 70 - 25;
    const double button = meanLuma(*shot, 230, top, 220, 50);
    const double panel = meanLuma(*shot, 20, top, 150, 50);
    EXPECT_GT(button, panel + 8.0) << button << " vs " << panel;
    const std::string config = files::readText(dir / "Data" / "GameConfig.cfg").value_or("");
    EXPECT_NE(config.find("GraphicQuality \"3\""), std::string::npos) << config;
    EXPECT_NE(config.find("ShadowResolution \"3\""), std::string::npos) << config;
    EXPECT_NE(config.find("Use \"JoystickButton2\""), std::string::npos) << config;
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Share of the lit 2×2 pixel blocks whose four pixels are the same: a picture drawn at half
// the window's size and stretched shows each of its pixels as such a block.
double repeatedBlocks(const Picture& p) {
    int lit = 0, same = 0;
    for (int y = 0; y + 1 < p.height; y += 2)
        for (int x = 0; x + 1 < p.width; x += 2) {
            const auto* a = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            const auto* b = a + 4;
            const auto* c = a + static_cast<size_t>(p.width) * 4;
            const auto* d = c + 4;
            if (a[0] + a[1] + a[2] < 30) continue;
            ++lit;
            bool alike = true;
            for (int k = 0; k < 3; ++k) alike = alike && a[k] == b[k] && a[k] == c[k] && a[k] == d[k];
            same += alike;
        }
    return lit ? static_cast<double>(same) / lit : 0.0;
}

// The quality the player picks is where the next start draws, though the game itself only
// stores it in its config: Low chosen with the preset's "<" and Apply, then a new session in
// the same data folder draws a room at Low, as a session in a fresh folder does not.
TEST(OptionsWindow, LowChosenInThePanelIsWhatTheNextSessionDraws) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for a GL window";
    window::installGameWindow();
    auto dir = std::filesystem::path(testing::TempDir()) / ("dusk_options_low_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto run = [&](const std::string& data, const std::string& level, int frames, const std::string& replay) {
        // Each run stands for a start of the game: nothing of the config read before is kept.
        Kelvane::Configuration::ConfigManager::ResetSharedState();
        RunOptions o;
        o.headless = false;
        o.level = level;
        o.dataDir = (dir / data).string();
        o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
        if (!replay.empty()) {
            std::ofstream(dir / "input.replay") << replay;
            o.replay = (dir / "input.replay").string();
            o.calls = {"UI/Options/OptionsPanel.SetActive=true@1"};
        }
        o.frames = frames;
        o.dtGiven = true;
        o.screenshot = (dir / (data + ".png")).string() + "@" + std::to_string(frames);
        o.dumps = {"engine@" + std::to_string(frames)};
        o.noSound = true;
        std::ostringstream out;
        EXPECT_EQ(runHeadless(o, out), 0) << out.str();
        return out.str();
    };
    // The preset's "<" twice (High, Medium, Low), then Apply.
    run("player", std::string(DUSK_SOURCE_DIR) + "/tests/app/window/levels/options_menu.json", 10,
        "3 pointer down 0 632 580\n4 pointer up 0 632 580\n5 pointer down 0 632 580\n6 pointer up 0 632 580\n"
        "8 pointer down 0 340 70\n9 pointer up 0 340 70\n");
    const std::string next = run("player", "example_room", 3, "");
    EXPECT_NE(next.find("\"name\": \"Low\""), std::string::npos) << next;
    run("fresh", "example_room", 3, "");
    auto low = readPng(dir / "player.png"), high = readPng(dir / "fresh.png");
    ASSERT_TRUE(low && high) << next;
    EXPECT_EQ(low->width, 1280) << "the window the player left";
    EXPECT_GT(repeatedBlocks(*low), 0.9) << "Low draws the room at half size";
    EXPECT_LT(repeatedBlocks(*high), 0.5) << "High draws it at the window's";
    // The window opens at the size the game last asked for.
    std::filesystem::create_directories(dir / "sized");
    std::ofstream(dir / "sized" / "player_settings.json") << R"({"Screen.Width": 800, "Screen.Height": 600})";
    run("sized", "example_room", 1, "");
    auto sized = readPng(dir / "sized.png");
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->width, 800);
    EXPECT_EQ(sized->height, 600);
    std::filesystem::remove_all(dir);
}

}  // namespace
