#include "app/window/game_window.h"

#include "app/runner/runner.h"
#include "app/window/sound_data.h"
#include "app/window/window_runner.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/platform/screen.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace dusk::window {
namespace {

// Placeholder sounds until real ones exist, under names a level may use; files of the
// content registry with the same names win.
void registerPlaceholderSounds() {
    for (const char* name : {"step", "door_open", "door_close", "heartbeat", "ambience"}) {
        if (Assets::instance().has(AudioClip::kAssetKind, name)) continue;
        auto pcm = sound::placeholder(name);
        if (!pcm) continue;
        auto clip = AudioClip::create(name, 0, pcm->channels, pcm->sampleRate);
        clip->samples.reserve(pcm->samples.size());
        for (auto s : pcm->samples) clip->samples.push_back(static_cast<float>(s) / 32768.0f);
        Assets::instance().add(AudioClip::kAssetKind, name, clip);
    }
}

int play(Engine& engine, const dusk::RunOptions& r, const std::function<void(std::int64_t)>& afterFrame) {
    RunOptions o;
    if (r.size.empty()) {
        // The window the player left: the screen starts with what the game last asked of it.
        const Screen& screen = engine.system<Screen>();
        o.window.width = screen.width();
        o.window.height = screen.height();
        o.window.fullscreen = r.fullscreen || screen.fullScreen();
    } else {
        if (std::sscanf(r.size.c_str(), "%dx%d", &o.window.width, &o.window.height) != 2 || o.window.width < 64 ||
            o.window.height < 64) {
            std::cerr << "duskhouse: --size " << r.size << ": expected WIDTHxHEIGHT, for example 1280x720" << std::endl;
            return 2;
        }
        o.window.fullscreen = r.fullscreen;
    }
    if (!r.screenshot.empty()) {
        std::string why;
        auto shot = parseScreenshotOption(r.screenshot, &why);
        if (!shot) {
            std::cerr << "duskhouse: " << why << std::endl;
            return 2;
        }
        o.screenshotFile = shot->first;
        o.screenshotFrame = shot->second;
    }
    for (auto& more : r.moreScreenshots) {
        std::string why;
        auto shot = parseScreenshotOption(more, &why);
        if (!shot) {
            std::cerr << "duskhouse: " << why << std::endl;
            return 2;
        }
        o.moreScreenshots.push_back(*shot);
    }
    o.quitAfter = r.quitAfter;
    o.drawShotsOnly = r.drawShotsOnly;
    o.recordFile = r.record;
    o.touchControls = r.touch;
    o.sound = !r.noSound;
    o.adCard = r.adCard;
    if (r.dtGiven) o.fixedDelta = r.dt;
    // --seconds with --dt is as many frames as headless runs; on the clock it is the
    // seconds the frames take, however long each one is.
    if (r.frames) o.frames = *r.frames;
    else if (r.seconds && r.dtGiven) o.frames = static_cast<std::int64_t>(std::ceil(*r.seconds / r.dt - 1e-9));
    else if (r.seconds) o.seconds = *r.seconds;
    // Nothing to wait for after --quit-after without a screenshot: one frame.
    if (o.quitAfter && o.screenshotFrame < 0 && o.frames < 0 && o.seconds < 0) o.frames = 1;
    return runWindow(engine, o, {}, afterFrame);
}

}  // namespace

void installGameWindow() {
    registerPlaceholderSounds();
    setWindowHooks({[] { return Window::displayProblem(); }, play});
}

}  // namespace dusk::window
