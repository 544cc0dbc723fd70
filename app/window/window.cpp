#include "app/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace dusk::window {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

// With no display SDL falls back to drivers that show nothing; a player would face a game
// running where nobody can see it. They count only when asked for by name.
std::string invisibleDriverProblem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return "no video driver";
    std::string d = driver;
    if (d != "offscreen" && d != "dummy" && d != "evdev") return {};
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && d == asked) return {};
    return "DISPLAY and WAYLAND_DISPLAY are not set";
}

// Asked before SDL starts, so its video drivers do not print their own complaints.
bool noDisplayVariables() {
    auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
}

// Starts SDL's video; empty on success, else why not (and nothing is left started). A
// display server that is still starting (a fresh Xvfb on a busy machine) can refuse the
// first connection, so a refused one is tried again for a couple of seconds.
std::string startVideo(Uint32 subsystems) {
    if (noDisplayVariables()) return "DISPLAY and WAYLAND_DISPLAY are not set";
    std::string problem;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (attempt > 0) SDL_Delay(250);
        if (SDL_InitSubSystem(subsystems) != 0) {
            problem = SDL_GetError();
            continue;
        }
        problem = invisibleDriverProblem();
        if (problem.empty() && SDL_GetNumVideoDisplays() < 1) problem = "no display";
        if (problem.empty()) return {};
        SDL_QuitSubSystem(subsystems);
    }
    return problem;
}

}  // namespace

std::string Window::displayProblem() {
    std::string problem = startVideo(SDL_INIT_VIDEO);
    if (problem.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return problem;
}

Window::Window(const WindowConfig& config) : fullscreen_(config.fullscreen) {
    // Touch screens drive the on-screen controls themselves; mouse events made up from
    // touches would look at the same time.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (std::string problem = startVideo(kSubsystems); !problem.empty()) throw WindowError(problem);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(config.width, 64), std::max(config.height, 64), flags);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        throw WindowError("cannot open a window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(kSubsystems);
        throw WindowError("no OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
}

Window::~Window() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::setSize(glm::ivec2 s) { SDL_SetWindowSize(window_, std::max(s.x, 64), std::max(s.y, 64)); }

void Window::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

std::vector<Resolution> Window::resolutions() const {
    std::vector<Resolution> out;
    int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
        auto same = std::find_if(out.begin(), out.end(), [&](auto& r) { return r.width == m.w && r.height == m.h; });
        if (same == out.end()) out.push_back({m.w, m.h, m.refresh_rate});
        else same->refreshRate = std::max(same->refreshRate, m.refresh_rate);
    }
    if (out.empty()) out.push_back(desktopResolution());
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.width * a.height > b.width * b.height; });
    return out;
}

Resolution Window::desktopResolution() const {
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &m) != 0) return {size().x, size().y, 0};
    return {m.w, m.h, m.refresh_rate};
}

void Window::setRelativeMouse(bool on) {
    if (on == relative_) return;
    relative_ = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void Window::setCursorVisible(bool visible) {
    if (visible == cursorVisible_) return;
    cursorVisible_ = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool Window::pump(const std::function<void(const SDL_Event&)>& each) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (each) each(e);
    }
    return open;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::setSwapInterval(int interval) {
    swapInterval_ = interval;
    // Drivers that cannot wait every second refresh wait for each one instead.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval > 1) SDL_GL_SetSwapInterval(1);
}

std::string Window::glRenderer() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }
std::string Window::glVersion() const { return reinterpret_cast<const char*>(glGetString(GL_VERSION)); }

}  // namespace dusk::window
