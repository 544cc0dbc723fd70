#pragma once
// The headless runner: a level run without a window at a fixed frame delta, with input
// from a replay, named methods called at chosen frames and reflected state printed as JSON
// lines. The same frame loop as the window; tests call it in-process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace dusk {

struct RunOptions {
    bool headless = true;
    std::string level;                  // a build-list name or a level file
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    double dt = 0.02;
    std::uint64_t seed = 0;
    std::string replay;                 // replay file
    std::vector<std::string> dumps;     // PATH[:Component][@FRAME] or engine[@FRAME]
    std::vector<std::string> calls;     // PATH[:Component].Method[=ARG][@FRAME]
    std::string dataDir;
    std::string now;                    // wall clock at the start
    std::string contentDir;             // holds scenes.json; found on its own when empty
    bool logFrames = false;             // --log-frames: each log line starts with its frame
    bool logSounds = false;             // --log-sounds: every sound started is a log line
    std::string screenModes;            // --screen-modes 1280x720,1920x1080: the screen's resolutions
    // --verbose: the window's console shows the game's trace lines too (headless runs
    // always show them: they are what a designer reads there).
    bool verbose = false;

    // The window (without --headless).
    bool dtGiven = false;               // --dt: fixed frame time instead of the clock
    std::string record;                 // --record FILE: replay of what was played
    std::string screenshot;             // --screenshot FILE@FRAME
    // Further --screenshot options: one run of a long replay pictures every step of it.
    std::vector<std::string> moreScreenshots;
    bool quitAfter = false;             // --quit-after: exit once the last screenshot is written
    bool drawShotsOnly = false;         // --draw-shots-only: draw only the frames pictured
    bool fullscreen = false;            // --fullscreen
    // --size WIDTHxHEIGHT; empty: the size the game last asked for in this data folder
    // (1280x720 at first), full screen too if it was.
    std::string size;
    bool touch = false;                 // --touch: on-screen controls from the start
    bool noSound = false;               // --no-sound
    bool adCard = false;                // --ad-card: a stand-in card where the phone shows an interstitial
};

class Engine;

// The walkable surfaces baked with the game's build, one file per level (the build makes
// them from content/levels; empty when this build makes none). Levels whose colliders
// changed since are baked as they load, as always.
std::filesystem::path shippedSurfaceFolder();

// How the game binary opens its window; the runner works without one (headless only).
struct WindowHooks {
    // Empty when a window can be opened here, else why not.
    std::function<std::string()> displayProblem;
    // Runs the loaded level in the window; calls afterFrame after every frame. Returns the
    // exit code.
    std::function<int(Engine&, const RunOptions&, const std::function<void(std::int64_t)>& afterFrame)> run;
};
void setWindowHooks(WindowHooks hooks);
const WindowHooks& currentWindowHooks();

struct CommandLine {
    RunOptions options;
    // Set when the program should stop at once: 0 after --help, non-zero on bad arguments.
    std::optional<int> exitCode;
    std::string message;  // help text, or one line saying what is wrong
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// A --dump request.
struct DumpRequest {
    bool engine = false;
    std::string path;
    std::string component;
    std::optional<std::int64_t> frame;  // none: the last frame
};
// A --call request.
struct CallRequest {
    std::string path;
    std::string component;
    std::string method;
    std::optional<std::string> argument;  // JSON (true, 3, "text", [1, 2]) or bare text
    std::int64_t frame = 0;
};
// Throw std::invalid_argument with a readable message.
DumpRequest parseDumpRequest(const std::string& request);
CallRequest parseCallRequest(const std::string& request);

// --screen-modes: "1280x720,1920x1080@60"; throws std::invalid_argument naming the bad one.
struct Resolution;
std::vector<Resolution> parseScreenModes(const std::string& text);

// Runs the level. Log lines and dumps go to `out` as they come; a problem that stops the
// run before it starts (bad options, a bad level) is one line on `out` too. Returns the
// exit code: 0 after a clean run, 1 when the level cannot be run, 2 for bad arguments.
int runHeadless(const RunOptions& options, std::ostream& out);

// The program: parses the command line and runs.
int runMain(int argc, const char* const* argv);

}  // namespace dusk
