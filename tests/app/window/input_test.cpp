#include "app/window/desktop_input.h"
#include "app/window/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace dusk;
using namespace dusk::window;

namespace {

TEST(SdlKeys, MapToTheEngineKeyCodes) {
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_e, KeyCode::E},           {SDLK_a, KeyCode::A},
        {SDLK_1, KeyCode::Alpha1},      {SDLK_SPACE, KeyCode::Space},
        {SDLK_TAB, KeyCode::Tab},       {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return}, {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_UP, KeyCode::UpArrow},
        {SDLK_F1, KeyCode::F1},         {SDLK_F12, KeyCode::F12},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_KP_5, KeyCode::Keypad5},
        {SDLK_COMMA, KeyCode::Comma},   {SDLK_VOLUMEUP, KeyCode::None},
    };
    for (auto& [sdl, code] : cases) EXPECT_EQ(keyCodeFromSdlKey(sdl), code) << SDL_GetKeyName(sdl);
}

TEST(SdlKeys, MouseButtonsAndPadButtons) {
    EXPECT_EQ(keyCodeFromSdlMouseButton(SDL_BUTTON_LEFT), KeyCode::Mouse0);
    EXPECT_EQ(keyCodeFromSdlMouseButton(SDL_BUTTON_RIGHT), KeyCode::Mouse1);
    EXPECT_EQ(keyCodeFromSdlMouseButton(SDL_BUTTON_MIDDLE), KeyCode::Mouse2);
    EXPECT_EQ(keyCodeFromSdlMouseButton(SDL_BUTTON_X2), KeyCode::Mouse4);
    EXPECT_EQ(keyCodesFromSdlControllerButton(SDL_CONTROLLER_BUTTON_A),
              (std::vector<KeyCode>{KeyCode::JoystickButton0, KeyCode::Space}));
    EXPECT_EQ(keyCodesFromSdlControllerButton(SDL_CONTROLLER_BUTTON_X),
              (std::vector<KeyCode>{KeyCode::JoystickButton2, KeyCode::E}));
    EXPECT_EQ(keyCodesFromSdlControllerButton(SDL_CONTROLLER_BUTTON_START),
              (std::vector<KeyCode>{KeyCode::JoystickButton7, KeyCode::Escape}));
}

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        source->touch().layout({1280, 720});
        source->setFrameSeconds(0.5f);
        input.addSource(source);
    }
    void frame() { input.beginFrame(++n); }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        source->handle(e);
    }
    void padAxis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        source->handle(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float yFromTop) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = yFromTop;
        source->handle(e);
    }
    Input input;
    std::shared_ptr<DesktopInput> source = std::make_shared<DesktopInput>();
    std::int64_t n = 0;
};

TEST_F(DesktopInputTest, KeyTappedWithinOneFrameGoesDownAndUp) {
    key(SDLK_e, true);
    key(SDLK_e, false);
    frame();
    EXPECT_TRUE(input.getKeyDown(KeyCode::E));
    EXPECT_TRUE(input.getKeyUp(KeyCode::E));
    EXPECT_FALSE(input.getKey(KeyCode::E));
    key(SDLK_LCTRL, true);
    frame();
    EXPECT_TRUE(input.getKey("left ctrl"));
    frame();
    EXPECT_TRUE(input.getKey(KeyCode::LeftControl));
    EXPECT_FALSE(input.getKeyDown(KeyCode::LeftControl));
}

TEST_F(DesktopInputTest, MouseTravelIsAPerFrameDeltaWithYUp) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 20;
    e.motion.xrel = 10;
    e.motion.yrel = -20;
    source->handle(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    source->handle(e);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 2.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 700));
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(DesktopInputTest, GamepadSticksFeedMoveAndLookAxes) {
    padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    padAxis(SDL_CONTROLLER_AXIS_LEFTY, 1000);  // inside the dead zone on its own
    padAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32767);
    frame();
    EXPECT_NEAR(input.getAxis("Horizontal"), 1.0f, 1e-3f);
    EXPECT_NEAR(input.getAxis("Vertical"), 0.0f, 0.05f);
    EXPECT_NEAR(input.getAxis("Mouse X"), -DesktopInput::kStickLookRate * 0.5f, 1e-2f);
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    frame();
    EXPECT_TRUE(input.getKeyDown(KeyCode::Mouse0));
}

TEST_F(DesktopInputTest, TouchPadAndButtonsFeedTheSameAxesAndKeys) {
    input.setCursorLockState(CursorLockMode::Locked);  // in play
    const TouchControls& t = source->touch();
    glm::vec2 pad = t.movePadCentre() + glm::vec2(t.movePadRadius(), 0);
    finger(SDL_FINGERDOWN, 1, pad.x / 1280.0f, 1.0f - pad.y / 720.0f);
    const auto& e = *std::find_if(t.buttons().begin(), t.buttons().end(), [](auto& b) { return b.key == KeyCode::E; });
    finger(SDL_FINGERDOWN, 2, e.centre.x / 1280.0f, 1.0f - e.centre.y / 720.0f);
    key(SDLK_e, true);
    frame();
    EXPECT_NEAR(input.getAxis("Horizontal"), 1.0f, 1e-3f);
    EXPECT_TRUE(input.getKeyDown(KeyCode::E));
    EXPECT_TRUE(t.active());
    key(SDLK_e, false);
    frame();
    EXPECT_TRUE(input.getKey(KeyCode::E)) << "the finger still holds E";
    finger(SDL_FINGERUP, 2, 0, 0);
    frame();
    EXPECT_TRUE(input.getKeyUp(KeyCode::E));
    // Dragging on the right half looks around.
    finger(SDL_FINGERDOWN, 3, 0.6f, 0.5f);
    finger(SDL_FINGERMOTION, 3, 0.6f + 20.0f / 1280.0f, 0.5f);
    frame();
    EXPECT_NEAR(input.getAxis("Mouse X"), 20.0f * DesktopInput::kTouchLookScale, 1e-2f);
}

// In a menu the pointer is free: a finger is the pointer and presses what it lands on,
// and the on-screen controls stay out of the way.
TEST_F(DesktopInputTest, InMenusAFingerIsThePointer) {
    frame();  // the free, visible cursor of a menu is seen
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    frame();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_NEAR(input.mousePosition().x, 320.0f, 1e-3f);
    EXPECT_NEAR(input.mousePosition().y, 360.0f, 1e-3f);
    EXPECT_FALSE(source->touch().active());
    finger(SDL_FINGERDOWN, 8, 0.8f, 0.5f);  // a second finger is not a second click
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    frame();
    EXPECT_TRUE(input.getMouseButton(0));
    EXPECT_NEAR(input.mousePosition().x, 640.0f, 1e-3f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    frame();
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_NEAR(input.mousePosition().y, 540.0f, 1e-3f);
}

TEST_F(DesktopInputTest, LosingTheFocusReleasesEverything) {
    key(SDLK_w, true);
    frame();
    ASSERT_TRUE(input.getKey(KeyCode::W));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    source->handle(e);
    frame();
    EXPECT_FALSE(input.getKey(KeyCode::W));
    EXPECT_TRUE(input.getKeyUp(KeyCode::W));
}

}  // namespace
