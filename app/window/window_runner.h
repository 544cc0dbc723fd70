#pragma once
// Runs the engine's frames in a window: SDL events feed the input, the engine steps on
// real time (or a fixed delta), the presenter draws each frame inside the engine's render
// phase, and the options can record a replay, take a screenshot and stop.
#include "app/window/render_frame.h"
#include "app/window/window.h"
#include "engine/core/engine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dusk::window {

struct RunOptions {
    WindowConfig window;
    std::filesystem::path recordFile;      // --record FILE
    std::filesystem::path screenshotFile;  // --screenshot FILE@FRAME
    std::int64_t screenshotFrame = -1;
    std::vector<std::pair<std::filesystem::path, std::int64_t>> moreScreenshots;  // further FILE@FRAME
    bool quitAfter = false;                // --quit-after: stop once every screenshot is written
    bool drawShotsOnly = false;            // draw only the frames a screenshot is taken of
    std::int64_t frames = -1;              // stop after this many frames
    double seconds = -1.0;                 // ... or once the frames' times add up to this
    double fixedDelta = 0.0;               // seconds per frame; 0 follows the clock
    bool touchControls = false;            // show the on-screen controls before any touch
    bool sound = true;
    // The phone shows interstitial adverts; the desktop answers at once and shows nothing,
    // unless this asks for a stand-in card (to see and time the pause and death flows).
    bool adCard = false;
};

// Fills the frame's picture from the engine's objects.
using FrameBuilder = std::function<void(Engine&, glm::ivec2 screen, gfx::Frame&)>;

// "shot.png@120" → ("shot.png", 120). Frames count from 1.
std::optional<std::pair<std::filesystem::path, std::int64_t>> parseScreenshotOption(std::string_view option,
                                                                                 std::string* error = nullptr);

// The one line shown when no window can be opened here.
std::string noDisplayMessage(const std::string& why);

// Called after every frame with its number (the runner's --dump and --call work there).
using AfterFrame = std::function<void(std::int64_t frame)>;

// Returns the process exit status: 0 after a normal end, 1 when no window could be opened
// (the reason is printed as one line), 2 when the screenshot or replay cannot be written.
// Without a builder the scene's cameras, meshes, lights and GUI are drawn, and a scene
// with no camera gets the walk-around one.
int runWindow(Engine& engine, const RunOptions& options, FrameBuilder build = {}, AfterFrame afterFrame = {});

}  // namespace dusk::window
