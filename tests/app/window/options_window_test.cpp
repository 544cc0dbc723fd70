// The options panel and the controls page in the real window, in a level of their own (the
// house draws too slowly on a software renderer): the panel is drawn, clicks on a graphics
// value's ">" and on Apply store the custom setting, and a pad button binds "Use".
#include "app/runner/runner.h"
#include "app/window/game_window.h"
#include "app/window/png_file.h"
#include "engine/platform/files.h"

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
