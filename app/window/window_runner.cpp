#include "app/window/window_runner.h"

#include "app/runner/replay.h"
#include "app/window/ad_card.h"
#include "app/window/desktop_input.h"
#include "app/window/font_atlas.h"
#include "app/window/gl_renderer.h"
#include "app/window/input_recorder.h"
#include "app/window/scene_frame.h"
#include "app/window/window_presenter.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/language.h"
#include "engine/platform/rumble.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace dusk::window {
namespace {

// The screen settings show what the window really is; what the game asks of them (a
// resolution, full screen) is applied to the window.
void connectScreen(Engine& engine, Window& win) {
    auto& screen = engine.system<Screen>();
    std::vector<dusk::Resolution> modes;
    for (auto& r : win.resolutions()) modes.push_back({r.width, r.height, r.refreshRate});
    std::reverse(modes.begin(), modes.end());  // the screen lists them smallest first
    screen.setResolutions(std::move(modes));
    screen.reportSize(win.drawableSize().x, win.drawableSize().y);
    screen.onChange([&win](const Screen& s) {
        win.setFullscreen(s.fullScreen());
        if (!s.fullScreen()) win.setSize({s.width(), s.height()});
    });
}

}  // namespace

std::optional<std::pair<std::filesystem::path, std::int64_t>> parseScreenshotOption(std::string_view option, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::pair<std::filesystem::path, std::int64_t>> {
        if (error) *error = "--screenshot " + std::string(option) + ": " + why;
        return std::nullopt;
    };
    auto at = option.rfind('@');
    if (at == std::string_view::npos || at == 0) return fail("expected FILE@FRAME, for example shot.png@60");
    std::string_view number = option.substr(at + 1);
    if (number.empty() || number.size() > 12) return fail("the frame is not a number");
    std::int64_t frame = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return fail("the frame is not a number");
        frame = frame * 10 + (c - '0');
    }
    if (frame < 1) return fail("frames count from 1");
    return std::make_pair(std::filesystem::path(option.substr(0, at)), frame);
}

std::string noDisplayMessage(const std::string& why) {
    return "duskhouse: cannot open a window here (" + why + "); run the game without one: ./dusk headless --level sandbox";
}

int runWindow(Engine& engine, const RunOptions& o, FrameBuilder build, AfterFrame afterFrame) {
    std::unique_ptr<Window> win;
    std::unique_ptr<gfx::FontAtlas> font;
    std::unique_ptr<gfx::GlRenderer> renderer;
    try {
        win = std::make_unique<Window>(o.window);
        auto fontFile = gfx::findHudFont();
        if (fontFile.empty()) Log::instance().warning("No font with Chinese glyphs found; HUD text is not shown.");
        else font = std::make_unique<gfx::FontAtlas>(fontFile);
        renderer = std::make_unique<gfx::GlRenderer>(font.get());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", noDisplayMessage(e.what()).c_str());
        return 1;
    }
    Log::instance().info("Window " + std::to_string(win->drawableSize().x) + "x" + std::to_string(win->drawableSize().y) +
                         " on " + win->glRenderer() + " (OpenGL " + win->glVersion() + ")");

    auto input = std::make_shared<DesktopInput>(win.get());
    input->touch().setActive(o.touchControls);
    engine.input().addSource(input);
    sendRumbleTo(engine.system<Rumble>(), input);
    std::shared_ptr<InputRecorder> recorder;
    if (!o.recordFile.empty()) {
        recorder = std::make_shared<InputRecorder>();
        engine.input().addSource(recorder);
    }
    if (o.sound) engine.system<AudioSystem>().setBackend(makeDefaultAudioBackend());
    connectScreen(engine, *win);

    if (!build) {
        ensureViewer(engine);
        build = [b = std::make_shared<SceneFrameBuilder>(font.get())](Engine& e, glm::ivec2 s, gfx::Frame& f) { (*b)(e, s, f); };
    }
    auto presenter = std::make_shared<WindowPresenter>(*win, *renderer, input->touch(), build);
    if (o.screenshotFrame > 0) presenter->screenshotAt(o.screenshotFile, o.screenshotFrame);
    for (auto& [file, frame] : o.moreScreenshots) presenter->screenshotAt(file, frame);
    presenter->drawShotsOnly = o.drawShotsOnly;
    auto& renderSystem = engine.system<RenderSystem>();
    renderSystem.setBackend(presenter);

    // The desktop stands in for the phone's advert side: a video advert asked for succeeds
    // at once (the answer reaches the bridge at the start of the next frame, as the phone's
    // would), and an interstitial shows nothing unless --ad-card asks for a stand-in card,
    // timed in unscaled frame time: it stays while the pause stops the game, and replays
    // with --dt see it in the same frames.
    using Clock = std::chrono::steady_clock;
    auto realNow = [&engine] { return engine.time().unscaledTime(); };
    auto card = std::make_shared<AdCard>();
    auto* desktopBridge = dynamic_cast<DesktopJavaBridge*>(&javaBridge());
    std::function<void(const JavaCall&)> previousOnCall;
    if (desktopBridge) {
        previousOnCall = desktopBridge->onCall;
        auto* messages = &engine.system<JavaMessages>();
        desktopBridge->onCall = [card, previousOnCall, realNow, messages, showCard = o.adCard](const JavaCall& call) {
            if (previousOnCall) previousOnCall(call);
            if (call.method == AdCard::kVideoMethod) messages->post(AdCard::kBridgeObject, AdCard::kVideoAnswer, call.arg.value_or("0"));
            if (showCard && AdCard::isInterstitial(call.method)) card->show(realNow());
        };
    }
    if (o.adCard)
        presenter->overlay = [card, realNow, &engine](gfx::Frame& frame, glm::ivec2 screen) {
            card->draw(frame, screen, realNow(), &engine.system<Language>());
        };

    // The HUD's edge read-outs keep clear of the touch controls while they show. SDL 2 tells
    // a desktop window of no notch or rounded corners, so those insets are zero here.
    auto reportSafeArea = [&] {
        auto& touch = input->touch();
        engine.system<Screen>().reportSafeInsets(touch.active() ? touch.hudInsets() : glm::vec4(0.0f));
        engine.system<Screen>().reportBottomGap(touch.active() ? touch.hudBottomGap() : Screen::BottomGap{});
        engine.system<Screen>().reportTouchScreen(touch.active());
    };
    auto last = Clock::now();
    double ran = 0.0;  // the seconds the frames were given
    while (win->pump([&](const SDL_Event& e) { input->handle(e); })) {
        auto now = Clock::now();
        double dt = o.fixedDelta > 0 ? o.fixedDelta : std::chrono::duration<double>(now - last).count();
        last = now;
        ran += dt;
        reportSafeArea();
        engine.step(dt);
        engine.system<Screen>().reportSize(win->drawableSize().x, win->drawableSize().y);
        if (afterFrame) afterFrame(engine.time().frameCount());
        if (engine.quitRequested()) break;
        if (o.quitAfter && presenter->screenshotTaken()) break;
        if (o.frames >= 0 && engine.time().frameCount() >= o.frames) break;
        if (o.seconds >= 0 && ran >= o.seconds) break;
    }

    int status = presenter->screenshotFailed() ? 2 : 0;
    // The engine outlives the window: nothing may reach the window or its GL objects now.
    renderSystem.setBackend(nullptr);
    if (desktopBridge && &javaBridge() == desktopBridge) desktopBridge->onCall = previousOnCall;
    engine.system<Screen>().onChange({});
    engine.system<Rumble>().onRequest({});
    input->detach();
    if (recorder) {
        ReplayWriter writer;
        for (auto& e : recorder->events()) writer.add(e);
        if (writer.save(o.recordFile)) {
            Log::instance().info("Replay written to " + o.recordFile.string());
        } else {
            Log::instance().error("Cannot write the replay " + o.recordFile.string());
            status = 2;
        }
    }
    return status;
}

}  // namespace dusk::window
