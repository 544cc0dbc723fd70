#pragma once
// The game's desktop window: SDL2 with an OpenGL 3.3 core context (functions through
// libepoxy), resizable, windowed or full screen, and the display's resolutions.
#include <glm/glm.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace dusk::window {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const Resolution&) const = default;
};

struct WindowConfig {
    std::string title = "Duskhouse";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // tests and the bench draw without showing anything
    bool vsync = true;
};

class Window {
public:
    // Empty when a window can be opened here, else why not (no display, no video driver).
    static std::string displayProblem();

    // Throws WindowError when there is no display or no GL 3.3 core context.
    explicit Window(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 size() const;
    // In pixels; larger than size() on high-density screens.
    glm::ivec2 drawableSize() const;
    void setSize(glm::ivec2 size);
    bool fullscreen() const { return fullscreen_; }
    // Full screen at the desktop's resolution, or back to the window.
    void setFullscreen(bool on);
    // The display's modes, largest first, each size once (highest refresh rate).
    std::vector<Resolution> resolutions() const;
    Resolution desktopResolution() const;

    void setRelativeMouse(bool on);
    void setCursorVisible(bool visible);

    // Hands every pending event to `each`; returns false once the window was asked to
    // close.
    bool pump(const std::function<void(const SDL_Event&)>& each);
    void swap();
    // 0 swaps at once, 1 waits for the display's refresh, 2 for every second one.
    void setSwapInterval(int interval);
    // The interval last asked for, whether or not the driver could wait that way (Xvfb's
    // software driver takes none).
    int swapInterval() const { return swapInterval_; }

    std::string glRenderer() const;
    std::string glVersion() const;
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    int swapInterval_ = -1;
    bool relative_ = false;
    bool cursorVisible_ = true;
};

}  // namespace dusk::window
