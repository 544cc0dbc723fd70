// The real menu level in the window, as a player meets it on a first start: the consent
// panel drawn over the menu, then New game's loading screen with its bar filled as far as
// the load has come. Pixels are read from the window's own screenshots.
#include "app/runner/runner.h"
#include "app/window/game_window.h"
#include "app/window/png_file.h"
#include "app/window/window.h"
#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Colour {
    double r = 0, g = 0, b = 0;
    double luma() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// Mean colour of a rectangle given in pixels from the top left, as the screenshot stores it.
Colour meanColour(const dusk::gfx::Picture& p, int x0, int y0, int w, int h) {
    Colour c;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            c.r += px[0];
            c.g += px[1];
            c.b += px[2];
        }
    const double n = static_cast<double>(w) * h;
    return {c.r / n, c.g / n, c.b / n};
}

// Pixels in a rectangle much brighter than its darkest: text drawn there.
int brightPixels(const dusk::gfx::Picture& p, int x0, int y0, int w, int h, int above) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            if (0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2] > above) ++n;
        }
    return n;
}

class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = dusk::window::Window::displayProblem(); !why.empty()) GTEST_SKIP() << "no display: " << why;
        dusk::window::installGameWindow();
        dir = fs::temp_directory_path() / ("dusk_menu_window_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        o.headless = false;
        o.level = "menu";
        o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
        o.dataDir = (dir / "data").string();
        o.now = "2026-12-24T20:00:00Z";
        o.noSound = true;
        o.dtGiven = true;
        o.quitAfter = true;
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    dusk::gfx::Picture shoot(int frame, std::string& log) {
        o.screenshot = (dir / "shot.png").string() + "@" + std::to_string(frame);
        std::ostringstream out;
        EXPECT_EQ(dusk::runHeadless(o, out), 0) << out.str();
        log = out.str();
        auto shot = dusk::gfx::readPng(dir / "shot.png");
        EXPECT_TRUE(shot) << log;
        return shot ? *shot : dusk::gfx::Picture{};
    }
    fs::path dir;
    dusk::RunOptions o;
};

TEST_F(MenuWindow, AFirstStartShowsTheConsentPanelOverTheMenu) {
    std::string log;
    const auto shot = shoot(10, log);
    ASSERT_EQ(shot.width, 1280) << log;
    // "Yes, personalised" is the red button in the middle; its label is light text on it.
    const Colour yes = meanColour(shot, 440, 358, 400, 44);
    EXPECT_GT(yes.r, yes.g + 15) << "the accept button is not drawn red";
    EXPECT_GT(brightPixels(shot, 440, 358, 400, 44, 150), 200) << "no label on the accept button";
    // The heading "Your privacy" above the buttons, and the dimmed menu around them.
    EXPECT_GT(brightPixels(shot, 500, 165, 280, 55, 150), 500);
    EXPECT_LT(meanColour(shot, 0, 0, 1280, 60).luma(), 40.0) << "the menu behind is not dimmed";
}

TEST_F(MenuWindow, NewGameShowsTheLoadingScreenWithItsBarAsFarAsTheLoad) {
    // Accept the consent panel, then press New game (pointer rows count from the bottom).
    dusk::files::writeText(dir / "menu.replay",
                           "3 pointer down 0 640 340\n4 pointer up 0 640 340\n"
                           "8 pointer down 0 230 503\n9 pointer up 0 230 503\n");
    o.replay = (dir / "menu.replay").string();
    o.dumps = {"MenuCanvas/LoadUI/ProgressBack/Fill:Image@12"};
    std::string log;
    const auto shot = shoot(12, log);
    ASSERT_EQ(shot.width, 1280) << log;
    const size_t at = log.find("\"fillAmount\": ");
    ASSERT_NE(at, std::string::npos) << log;
    const double fill = std::stod(log.substr(at + 14));
    ASSERT_GT(fill, 0.1);
    ASSERT_LT(fill, 0.9) << "the screenshot frame must fall inside the load";
    // The bar runs from x 70 to 1210, 50..64 px from the bottom: red up to the fill, the
    // dark back after it.
    const int barTop = shot.height - 64, barHeight = 14, barLeft = 70, barWidth = 1140;
    const int edge = barLeft + static_cast<int>(fill * barWidth);
    const Colour filled = meanColour(shot, barLeft + 4, barTop + 3, edge - barLeft - 8, barHeight - 6);
    const Colour empty = meanColour(shot, edge + 4, barTop + 3, barLeft + barWidth - edge - 8, barHeight - 6);
    EXPECT_GT(filled.r, filled.g + 60) << "the filled part is not red";
    EXPECT_LT(empty.r, filled.r - 60) << "the bar is drawn full while the load is at " << fill;
    // The scene's name and the read-out beside the bar.
    EXPECT_GT(brightPixels(shot, 70, shot.height - 180, 300, 60, 150), 300) << "no scene name";
    EXPECT_GT(brightPixels(shot, 1150, shot.height - 100, 60, 30, 120), 30) << "no read-out";
}

// Over the menu the options panel is the whole picture: nothing of the menu behind it (the
// monsters' cards at the right, their countdowns) reads through its empty corner.
TEST_F(MenuWindow, TheOptionsPanelHidesTheMenuBehindIt) {
    o.calls = {"MenuCanvas/ConsentPanel.SetActive=false@5", "MenuCanvas/Options/OptionsPanel.SetActive=true@5"};
    std::string log;
    const auto shot = shoot(10, log);
    ASSERT_EQ(shot.width, 1280) << log;
    // Below the Shadows section and above the buttons' row the panel holds nothing.
    double lo = 255, hi = 0;
    for (int y = 360; y < 610; ++y)
        for (int x = 860; x < 1250; ++x) {
            const auto* px = &shot.rgba[static_cast<size_t>(y * shot.width + x) * 4];
            const double luma = 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
            lo = std::min(lo, luma);
            hi = std::max(hi, luma);
        }
    EXPECT_LT(hi - lo, 2.0) << "the menu shows through the options panel";
}

}  // namespace
