#pragma once
// The screen: its size in pixels, the resolutions it offers and full-screen mode. Headless
// these are only remembered and reported back; the window applies them through the change
// hook and tells the screen its real size.
#include "engine/core/engine.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace dusk {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    bool operator==(const Resolution&) const = default;
};

class Screen : public EngineSystem {
public:
    explicit Screen(Engine&) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on);
    // Sizes below 1 pixel are refused with a warning.
    void setResolution(int width, int height, bool fullScreen);
    Resolution currentResolution() const { return {width_, height_, 60}; }
    // The modes the display offers, smallest first.
    const std::vector<Resolution>& resolutions() const { return resolutions_; }
    void setResolutions(std::vector<Resolution> list) { resolutions_ = std::move(list); }
    float dpi() const { return dpi_; }

    // For the window: the size it really has (no hook call).
    void reportSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // The margins (left, bottom, right, top, in pixels) the HUD keeps free: a phone's notch
    // and rounded corners, and the on-screen controls while they show. Zero unless the
    // window reports them.
    glm::vec4 safeInsets() const { return safeInsets_; }
    void reportSafeInsets(glm::vec4 insets) { safeInsets_ = glm::max(insets, glm::vec4(0.0f)); }
    // The stretch of the bottom edge between the controls that stand in its corners (a touch
    // screen's move pad and thumb buttons), in pixels from the left, the margin the HUD keeps
    // free there and how high the stretch stays free. A HUD line that fits in it may sit that
    // low instead of above the band the corners need. Empty (x1 <= x0) unless the window
    // reports one.
    struct BottomGap {
        float x0 = 0.0f, x1 = 0.0f, bottom = 0.0f, top = 0.0f;
        bool empty() const { return x1 <= x0; }
    };
    BottomGap bottomGap() const { return bottomGap_; }
    void reportBottomGap(BottomGap gap) { bottomGap_ = gap; }

    // The HUD and the menus are laid out for kLayoutWidth × kLayoutHeight pixels. A smaller
    // screen draws them smaller by this factor (the same across and down, so nothing is
    // stretched) so that nothing is cut off; a larger one keeps them at their size.
    static constexpr float kLayoutWidth = 1280.0f;
    static constexpr float kLayoutHeight = 720.0f;
    float uiScale() const;
    // Where the HUD's edge read-outs may go, in pixels from the bottom-left: the screen less the
    // safe insets, and no wider than kWidestHud across the height, centred, so on an
    // ultrawide screen they stay where the eye can find them.
    static constexpr float kWidestHud = 21.0f / 9.0f;
    glm::vec4 safeArea() const;  // x, y, width, height

    // Whether the player plays by touch: the on-screen controls show. The window reports it;
    // the game picks the defaults that suit a finger (one press for the fittings) from it.
    bool touchScreen() const { return touchScreen_; }
    void reportTouchScreen(bool on) { touchScreen_ = on; }

    // Called after every change the game asks for.
    void onChange(std::function<void(const Screen&)> hook) { hook_ = std::move(hook); }
    // The platform's memory of the player's choice (player_settings.h), called after each
    // change the game asks for too; `sizeAsked` tells a new size from a full-screen switch,
    // which keeps the size asked for before (the screen's own size then is the desktop's).
    void rememberChanges(std::function<void(const Screen&, bool sizeAsked)> keep) { keep_ = std::move(keep); }

private:
    int width_ = 1280;
    int height_ = 720;
    bool fullScreen_ = false;
    float dpi_ = 96.0f;
    glm::vec4 safeInsets_{0.0f};
    BottomGap bottomGap_;
    bool touchScreen_ = false;
    std::vector<Resolution> resolutions_{{800, 600, 60},   {1024, 768, 60},  {1280, 720, 60},
                                         {1366, 768, 60},  {1600, 900, 60},  {1920, 1080, 60}};
    std::function<void(const Screen&)> hook_;
    std::function<void(const Screen&, bool)> keep_;
};

}  // namespace dusk
