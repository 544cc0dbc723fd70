// The game in a window until the game binary takes the window over: opens the sandbox view
// with the walk-around camera.
#include "app/window/walk_camera.h"
#include "app/window/window_runner.h"
#include "engine/core/engine.h"

#include <CLI/CLI.hpp>

#include <cstdio>

// Fills RunOptions from the command line and hands them with a seeded engine to runWindow, whose
// result becomes the exit code. A malformed screenshot or size option ends with 2 before the
// engine is built.
int main(int argc, char** argv) {
    CLI::App app{"Duskhouse in a window"};
    dusk::window::RunOptions o;
    std::string size = "1280x720", shot;
    std::uint64_t seed = 0;
    app.add_option("--size", size, "window size, WIDTHxHEIGHT");
    app.add_flag("--fullscreen", o.window.fullscreen, "full screen at the desktop's resolution");
    app.add_option("--record", o.recordFile, "write a replay of what was played");
    app.add_option("--screenshot", shot, "write a PNG of frame N: FILE@N");
    app.add_flag("--quit-after", o.quitAfter, "exit once the screenshot is written");
    app.add_option("--frames", o.frames, "stop after this many frames");
    app.add_option("--dt", o.fixedDelta, "seconds per frame instead of the clock");
    app.add_flag("--touch", o.touchControls, "show the on-screen controls at once");
    bool noSound = false;
    app.add_flag("--no-sound", noSound, "do not open the sound device");
    app.add_option("--seed", seed, "seed of the engine's random generator");
    // The macro itself returns from main on a parse error or a help request, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);
    o.sound = !noSound;
    if (!shot.empty()) {
        std::string why;
        auto spec = dusk::window::parseScreenshotSpec(shot, &why);
        if (!spec) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 2;
        }
        o.screenshotFile = spec->first;
        o.screenshotFrame = spec->second;
    }
    // Both numbers have to convert: 1280x720 gives two and passes, 1280 alone gives one and is
    // refused.
    if (std::sscanf(size.c_str(), "%dx%d", &o.window.width, &o.window.height) != 2) {
        std::fprintf(stderr, "--size %s: expected WIDTHxHEIGHT, for example 1280x720\n", size.c_str());
        return 2;
    }
    // Negative means unset here. With --quit-after but no screenshot to wait for and no frame
    // limit, the run is cut to a single frame.
    if (o.quitAfter && o.screenshotFrame < 0 && o.frames < 0) o.frames = 1;
    dusk::Engine engine(dusk::EngineOptions{seed});
    return dusk::window::runWindow(engine, o);
}
