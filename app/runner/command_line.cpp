/*
 * Turns the program's arguments into RunOptions and starts the run they ask for. parseCommandLine
 * has CLI11 fill the options and reports help or a mistake through exitCode and message rather
 * than by printing. runMain prints that message and stops, or settles the level and the mode and
 * passes the options on to runHeadless, for windowed play as well.
 */
#include "app/runner/runner.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace dusk {

namespace {
// CLI11's own range messages print the whole range of a double; say it plainly instead.
CLI::Validator number(bool whole, bool positive) {
    // CLI11 takes an empty string from a validator as a pass and other text as the error to show.
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            const char* kind = whole ? "a whole number" : "a number";
            try {
                size_t used = 0;
                // d serves only the sign test below; CLI11 converts the text for the bound
                // variable itself. A number too large for the type throws and ends in the catch.
                double d = whole ? static_cast<double>(std::stoll(s, &used)) : std::stod(s, &used);
                // used counts the characters read, so trailing text is refused: 2.5 given as a
                // whole number reads 1 of 3 characters.
                if (used != s.size()) throw std::invalid_argument(s);
                // Written as !(d > 0), the positive case also refuses nan, which std::stod
                // accepts.
                if (positive ? !(d > 0) : d < 0) return std::string("expected ") + kind + (positive ? " above 0" : " from 0") + ", got '" + s + "'";
            } catch (const std::exception&) {
                return std::string("expected ") + kind + ", got '" + s + "'";
            }
            return {};
        },
        whole ? "FRAMES" : "SECONDS");
}
}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    RunOptions& o = cl.options;
    o.headless = false;
    CLI::App app{"Duskhouse: a first-person horror escape game.", "duskhouse"};
    app.add_flag("--headless", o.headless, "run without a window");
    app.add_option("--level", o.level, "a scene name from content/scenes.json or a level file");
    // Plain locals, copied into the options further down only when given, so that an absent
    // --frames stays distinct from --frames 0.
    std::int64_t frames = 0;
    double seconds = 0.0;
    auto* framesOpt = app.add_option("--frames", frames, "frames to run")->check(number(true, false));
    auto* secondsOpt =
        app.add_option("--seconds", seconds, "game seconds to run")->check(number(false, false))->excludes(framesOpt);
    auto* dtOpt = app.add_option("--dt", o.dt, "seconds per frame (default 0.02; the window follows the clock)")
                      ->check(number(false, true));
    app.add_option("--seed", o.seed, "seed of the random generator")->check(number(true, false));
    app.add_option("--replay", o.replay, "replay file to play back (docs/replays.md)");
    // Each --dump takes one value and repeats are collected: --dump A --dump B gives two entries.
    // A vector option would otherwise go on taking the words that follow it.
    app.add_option("--dump", o.dumps, "PATH[:Component][@FRAME] or engine[@FRAME]: print reflected state")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--call", o.calls, "PATH[:Component].Method[=ARG]@FRAME: call a named method")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--data-dir", o.dataDir, "where preferences and config files live");
    app.add_option("--now", o.now, "the wall clock at the start, e.g. 2026-12-22T22:37:00Z");
    app.add_option("--content", o.contentDir, "content folder (holds scenes.json and assets.json)");
    app.add_flag("--verbose", o.verbose, "show the game's trace lines in the window's console too");
    app.add_flag("--log-frames", o.logFrames, "start each log line with its frame number");
    app.add_flag("--log-sounds", o.logSounds, "log every sound started: kind, clip, position");
    app.add_flag("--touch", o.touch, "play as on a touch screen (the window shows its on-screen controls from the start)");
    app.add_option("--screen-modes", o.screenModes, "the screen's resolutions, e.g. 1280x720,1920x1080@60");
    // The group gives these options their own heading in the help; nothing here refuses them
    // beside --headless.
    auto* window = app.add_option_group("Window", "playing in a window (without --headless)");
    window->add_option("--record", o.record, "write a replay of what was played (docs/replays.md)");
    window->add_option("--screenshot", o.moreScreenshots, "write a PNG of a frame: FILE@FRAME (may be given again)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    window->add_flag("--quit-after", o.quitAfter, "exit once the last screenshot is written");
    window->add_flag("--draw-shots-only", o.drawShotsOnly,
                     "draw only the frames a screenshot is taken of (a long replay pictured quickly)");
    window->add_flag("--fullscreen", o.fullscreen, "full screen at the desktop's resolution");
    window->add_option("--size", o.size, "window size, WIDTHxHEIGHT (default: the last session's, 1280x720 at first)");
    window->add_flag("--no-sound", o.noSound, "do not open the sound device");
    window->add_flag("--ad-card", o.adCard, "show a stand-in card where the phone shows an interstitial advert");
    try {
        app.parse(argc, argv);
        // The first picture moves to screenshot and the rest stay: a.png@10 and b.png@20 leave
        // only b.png@20 in moreScreenshots.
        if (!o.moreScreenshots.empty()) {
            o.screenshot = o.moreScreenshots.front();
            o.moreScreenshots.erase(o.moreScreenshots.begin());
        }
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to come first, or --help would
        // end with code 2.
        cl.exitCode = 0;
        cl.message = app.help();
        return cl;
    } catch (const CLI::ParseError& e) {
        cl.exitCode = 2;
        cl.message = std::string("duskhouse: ") + e.what();
        return cl;
    }
    if (*framesOpt) o.frames = frames;
    o.dtGiven = static_cast<bool>(*dtOpt);
    if (*secondsOpt) o.seconds = seconds;
    try {
        // The results are dropped; this only checks the form, so a mistyped request stops here
        // with code 2. Run parses them again.
        for (auto& d : o.dumps) parseDumpRequest(d);
        for (auto& c : o.calls) parseCallRequest(c);
    } catch (const std::exception& e) {
        cl.exitCode = 2;
        cl.message = std::string("duskhouse: ") + e.what();
    }
    return cl;
}

int runMain(int argc, const char* const* argv) {
    CommandLine cl = parseCommandLine(argc, argv);
    if (cl.exitCode) {
        (*cl.exitCode == 0 ? std::cout : std::cerr) << cl.message << (cl.message.ends_with('\n') ? "" : "\n");
        return *cl.exitCode;
    }
    RunOptions o = cl.options;
    if (!o.headless) {
        const WindowHooks& window = currentWindowHooks();
        if (!window.run) {
            // A build without the window plays the house headless instead.
            std::cout << "duskhouse: this build has no window; running the house headless instead" << std::endl;
            if (o.level.empty()) o.level = "house";
            // With neither limit set, Run would do a single frame. At the default step of 0.02, 5
            // seconds are 250 frames.
            if (!o.frames && !o.seconds) o.seconds = 5.0;
            return runHeadless(o, std::cout);
        }
        // displayProblem may be unset; an empty answer means that a window can be opened.
        if (std::string why = window.displayProblem ? window.displayProblem() : ""; !why.empty()) {
            std::cerr << "duskhouse: no display to open a window on (" << why
                      << "); play without one: ./dusk headless --level house" << std::endl;
            return 1;
        }
        // The game starts at its menu; the levels and the test rooms are there by name.
        if (o.level.empty()) o.level = "menu";
    }
    // Both modes go this way: Run hands its loop to the window hook when headless is off.
    return runHeadless(o, std::cout);
}

}  // namespace dusk
