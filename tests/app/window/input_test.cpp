/*
 * Checks the way from SDL events to what the game reads. Events go into a DesktopInput through
 * handle, and Input::beginFrame then turns what has gathered into key edges, held keys, axis
 * values and a pointer position for that frame, so a test sends events first and begins a frame
 * before it reads. The touch controls are part of the same source, and whether the cursor is
 * locked decides if a finger works them or acts as the pointer. Other tests check the controls'
 * layout against the HUD, their labels, and rumble going the opposite way, out to a controller.
 */
#include "app/window/desktop_input.h"
#include "app/window/sdl_keys.h"
#include "engine/core/engine.h"
#include "engine/platform/language.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "src/player/mouse_look.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace dusk;
using namespace dusk::window;

namespace {

TEST(SdlKeys, MapToTheEngineKeyCodes) {
    // A key the engine has no code for, such as volume up, maps to None instead of to some
    // neighbour.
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
    // A pad button yields two codes, its own joystick button and the keyboard key with the same
    // role, so game code that only asks for Space or E also works from a pad.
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
        // The positions expected below rest on this size: a finger at 0.25 across is at x 320, and
        // 20 pixels from the top is y 700.
        source->touch().layout({1280, 720});
        // Stick look is a rate, so its travel depends on the frame's length; half a second makes
        // the expected value half of kStickLookRate.
        source->setFrameSeconds(0.5f);
        input.addSource(source);
    }
    // Starts the next frame under a new, rising number. Events handled since the last call show up
    // in it.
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
    // SDL gives finger positions as 0 to 1 from the top left, while the controls are laid out in
    // pixels with y up. Callers therefore pass x / width and 1 - y / height.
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

TEST_F(DesktopInputTest, ATapWithinOneFrameHoldsForThatFrameAndLetsGoInTheNext) {
    auto button = [&](Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = b;
        source->handle(e);
    };
    // Down and up both arrive before a frame begins. Applied together they would cancel out and
    // the game would miss the tap, so the release has to wait for the next frame.
    key(SDLK_e, true);
    key(SDLK_e, false);
    button(SDL_BUTTON_LEFT, true);
    button(SDL_BUTTON_LEFT, false);
    frame();
    for (KeyCode k : {KeyCode::E, KeyCode::Mouse0}) {
        EXPECT_TRUE(input.getKeyDown(k)) << keyCodeName(k);
        EXPECT_TRUE(input.getKey(k)) << keyCodeName(k);
        EXPECT_FALSE(input.getKeyUp(k)) << keyCodeName(k);
    }
    frame();
    for (KeyCode k : {KeyCode::E, KeyCode::Mouse0}) {
        EXPECT_FALSE(input.getKeyDown(k)) << keyCodeName(k);
        EXPECT_FALSE(input.getKey(k)) << keyCodeName(k);
        EXPECT_TRUE(input.getKeyUp(k)) << keyCodeName(k);
    }
    // Two taps in one slow frame are two presses, one frame each.
    key(SDLK_e, true);
    key(SDLK_e, false);
    key(SDLK_e, true);
    key(SDLK_e, false);
    // With one edge per frame, two taps need four frames (down, up, down, up); five leave one to
    // spare, and by then the key must be up.
    int presses = 0;
    for (int i = 0; i < 5; ++i) {
        frame();
        presses += input.getKeyDown(KeyCode::E);
    }
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(input.getKey(KeyCode::E));
    // A key pressed in one frame and let go in a later one is not held back.
    key(SDLK_LCTRL, true);
    // Here a frame begins between press and release, so the press has already been seen and the
    // later release shows in the very next frame.
    frame();
    EXPECT_TRUE(input.getKey("left ctrl"));
    frame();
    EXPECT_TRUE(input.getKey(KeyCode::LeftControl));
    EXPECT_FALSE(input.getKeyDown(KeyCode::LeftControl));
    key(SDLK_LCTRL, false);
    frame();
    EXPECT_TRUE(input.getKeyUp(KeyCode::LeftControl));
}

TEST_F(DesktopInputTest, MouseTravelIsAPerFrameDeltaWithYUp) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 20;
    e.motion.xrel = 10;
    // SDL counts y downwards, so -20 is the mouse moving up and must read as a positive "Mouse Y".
    e.motion.yrel = -20;
    source->handle(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    source->handle(e);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 10.0f * DesktopInput::kMouseScale);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 20.0f * DesktopInput::kMouseScale);
    // Two notches read as 0.2, which is 0.1 a notch.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 700));
    // No event came in since, so travel and wheel fall back to zero; a delta that stayed would
    // keep the view turning.
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(DesktopInputTest, AReplaysAxesHoldWhileTheMouseAddsToThem) {
    auto replay = std::make_shared<ScriptedInput>();
    // A scripted axis keeps its value from its frame until the script changes it: "Mouse X" is 0.5
    // in frames 1 and 2 and 0 from frame 3, while "Horizontal" stays at -1.
    replay->axis(1, "Mouse X", 0.5f);
    replay->axis(1, "Horizontal", -1.0f);
    replay->axis(3, "Mouse X", 0.0f);
    Input both;
    both.addSource(replay);
    both.addSource(source);
    both.beginFrame(1);
    EXPECT_FLOAT_EQ(both.getAxis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(both.getAxis("Horizontal"), -1.0f);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 40;
    source->handle(e);
    // The replay still gives 0.5 and the mouse's 40 pixels come on top. In frame 3 the script sets
    // 0 and the mouse has not moved, so nothing is left.
    both.beginFrame(2);
    EXPECT_FLOAT_EQ(both.getAxis("Mouse X"), 0.5f + 40.0f * DesktopInput::kMouseScale);
    EXPECT_FLOAT_EQ(both.getAxis("Horizontal"), -1.0f);
    both.beginFrame(3);
    EXPECT_FLOAT_EQ(both.getAxis("Mouse X"), 0.0f);
}

TEST(MouseScale, TheDefaultSensitivityTurnsAFractionOfADegreeAPixel) {
    // Sensitivity 15 (the config file's default) at the house's 60° view.
    struct Case {
        float sensitivity;
        float minDegreesPerPixel, maxDegreesPerPixel;
    };
    // The bounds are degrees per pixel: at sensitivity 15, the 50 pixels sent below must turn the
    // view by 5 to 10 degrees.
    for (Case c : {Case{15.0f, 0.1f, 0.2f}, Case{3.0f, 0.02f, 0.04f}, Case{50.0f, 0.4f, 0.6f}}) {
        LogCapture quiet;
        Engine engine;
        auto mouse = std::make_shared<DesktopInput>();
        engine.input().addSource(mouse);
        engine.input().setCursorLockState(CursorLockMode::Locked);
        engine.beginConstruction();
        auto& player = engine.createObject("Player");
        auto& head = engine.createObject("Look", &player);
        auto* look = head.addComponent<MouseLook>();
        look->sensitivityX = look->sensitivityY = c.sensitivity;
        auto& cam = engine.createObject("MainCamera", &head);
        cam.setTag("MainCamera");
        cam.addComponent<Camera>()->fieldOfView = 60.0f;
        engine.endConstruction();
        // A step goes by before the mouse moves, so the objects are already running and the whole
        // travel falls into the second step.
        engine.step(0.02);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = 50;
        e.motion.yrel = -20;
        mouse->handle(e);
        engine.step(0.02);
        EXPECT_GE(look->rotationX / 50.0f, c.minDegreesPerPixel) << "Sensitivity " << c.sensitivity;
        EXPECT_LE(look->rotationX / 50.0f, c.maxDegreesPerPixel) << "Sensitivity " << c.sensitivity;
        // The mouse went 20 pixels up and 50 to the right, so each angle is divided by its own
        // travel before the two are compared.
        EXPECT_NEAR(look->rotationY / 20.0f, look->rotationX / 50.0f, 1e-4f) << "the same scale up and down";
    }
}

TEST(TouchLayout, TheHudsEdgeReadOutsKeepClearOfTheControls) {
    // The HUD's health read-out (bottom left), battery (bottom right) and save notice (top
    // right), as the HUD places them, against every control on screens of several shapes.
    struct ReadOut {
        glm::vec2 anchor, offset, size;
    };
    // Offsets point inwards from the anchored corner, hence the negative x at the right edge and
    // the negative y at the top.
    const ReadOut readOuts[] = {{{0, 0}, {24, 24}, {220, 44}}, {{1, 0}, {-24, 24}, {120, 40}}, {{1, 1}, {-24, -24}, {260, 40}}};
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(800, 600), glm::ivec2(1920, 1200)}) {
        TouchControls touch;
        touch.layout(size);
        Engine engine;
        engine.system<Screen>().setResolution(size.x, size.y, false);
        // The controls' band is reported as screen insets, and rectangles with fitSafeArea set
        // move inside them. Both this report and that flag are needed for the read-outs to make
        // way.
        engine.system<Screen>().reportSafeInsets(touch.hudInsets());
        auto& canvas = engine.createObject("HUD");
        canvas.addComponent<Canvas>();
        for (const ReadOut& r : readOuts) {
            auto& o = engine.createObject("ReadOut", &canvas);
            auto* rt = o.addComponent<RectTransform>();
            // With the pivot on the anchor, the offset is the gap between the screen's corner and
            // the same corner of the box, whatever its size.
            rt->anchorMin = rt->anchorMax = rt->pivot = r.anchor;
            rt->anchoredPosition = r.offset;
            rt->sizeDelta = r.size;
            rt->fitSafeArea = true;
            const Rect box = rt->screenRect();
            // Clamping the circle's centre to the box gives the box's nearest point; the two are
            // apart if that point is farther away than the radius. For a box ending at x 244 and a
            // centre level with it at x 300, the distance is 56: clear of a radius of 50, not of
            // 60.
            auto clear = [&](glm::vec2 centre, float radius) {
                glm::vec2 nearest = glm::clamp(centre, box.position(), box.position() + box.size());
                return glm::length(nearest - centre) > radius;
            };
            EXPECT_TRUE(clear(touch.movePadCentre(), touch.movePadRadius())) << size.x << "x" << size.y << " " << r.anchor.x;
            for (auto& b : touch.buttons())
                EXPECT_TRUE(clear(b.centre, b.radius)) << size.x << "x" << size.y << " " << b.label << " " << r.anchor.x;
            // Making way must not push a read-out off the bottom or the top of the screen.
            EXPECT_GE(box.y, 0.0f);
            EXPECT_LE(box.yMax(), static_cast<float>(size.y));
        }
    }
}

// The HUD's centred lines (the hint, the valve's slider, the grab bar in its two rows), as the
// HUD places them: on every screen shape they sit clear of every control, and on the screens
// a phone has they sit in the gap between the move pad and the thumb buttons, lower than the
// band the corners keep free.
TEST(TouchLayout, TheHudsCentredLinesStayLowBetweenTheControls) {
    struct Line {
        float lift;
        glm::vec2 size;
    };
    // Lift above the bottom edge and size, both in the canvas's layout units, which
    // scaleWithScreen below turns into screen pixels.
    const Line lines[] = {{150, {500, 40}}, {110, {320, 18}}, {50, {460, 80}}};
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(800, 600), glm::ivec2(2400, 1080), glm::ivec2(1024, 768)}) {
        TouchControls touch;
        touch.layout(size);
        Engine engine;
        engine.system<Screen>().setResolution(size.x, size.y, false);
        engine.system<Screen>().reportSafeInsets(touch.hudInsets());
        // Reported besides the insets: these lines are anchored to the bottom middle, where only
        // this smaller gap has to stay free, so they can sit lower than the corner read-outs.
        engine.system<Screen>().reportBottomGap(touch.hudBottomGap());
        auto& canvas = engine.createObject("HUD");
        canvas.addComponent<Canvas>()->scaleWithScreen = true;
        for (const Line& line : lines) {
            auto* rt = engine.createObject("Line", &canvas).addComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = {0.5f, 0.0f};
            rt->anchoredPosition = {0.0f, line.lift};
            rt->sizeDelta = line.size;
            rt->fitSafeArea = true;
            const Rect box = rt->screenRect();
            const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y) + " line " + std::to_string(line.lift);
            auto clear = [&](glm::vec2 centre, float radius) {
                glm::vec2 nearest = glm::clamp(centre, box.position(), box.position() + box.size());
                return glm::length(nearest - centre) > radius;
            };
            EXPECT_TRUE(clear(touch.movePadCentre(), touch.movePadRadius())) << at;
            for (auto& b : touch.buttons()) EXPECT_TRUE(clear(b.centre, b.radius)) << at << " " << b.label;
            // The box's lower edge has to be below the top of the corner band. Had the line been
            // lifted by the full inset, it would start above it.
            EXPECT_LT(box.y, touch.hudInsets().y) << at << ": climbed over the band the corners keep free";
            EXPECT_NEAR(box.center().x, size.x / 2.0f, 0.5f) << at << ": no longer centred";
        }
    }
}

// While a thing is carried the wheel brings it nearer or pushes it farther: a finger on the
// nearer button turns the wheel one way for as long as it rests there, on farther the other.
TEST_F(DesktopInputTest, TheWheelsButtonsTurnTheWheelWhileHeld) {
    // A locked cursor means play. With a free one, the first frame would put the input in menu
    // mode and later fingers would be the pointer instead of pressing buttons.
    input.setCursorLockState(CursorLockMode::Locked);
    const auto& buttons = source->touch().buttons();
    for (float way : {-1.0f, 1.0f}) {
        auto b = std::find_if(buttons.begin(), buttons.end(), [&](auto& x) { return x.wheel == way; });
        ASSERT_NE(b, buttons.end()) << "no wheel button for " << way;
        finger(SDL_FINGERDOWN, 5, b->centre.x / 1280.0f, 1.0f - b->centre.y / 720.0f);
        // Two frames without a new event: the wheel has to keep turning while the finger rests,
        // unlike a mouse wheel's notch, which lasts one frame.
        for (int i = 0; i < 2; ++i) {
            frame();
            EXPECT_GT(input.getAxis("Mouse ScrollWheel") * way, 0.0f) << b->label << " frame " << i;
        }
        EXPECT_FALSE(input.getKey(KeyCode::None)) << "a wheel button holds no key";
        // A lifted finger is known by its id, so the position sent with the release does not
        // matter.
        finger(SDL_FINGERUP, 5, 0, 0);
        frame();
        EXPECT_EQ(input.getAxis("Mouse ScrollWheel"), 0.0f) << b->label << " let go";
    }
}

TEST_F(DesktopInputTest, GamepadSticksFeedMoveAndLookAxes) {
    padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    padAxis(SDL_CONTROLLER_AXIS_LEFTY, 1000);  // inside the dead zone on its own
    padAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32767);
    frame();
    EXPECT_NEAR(input.getAxis("Horizontal"), 1.0f, 1e-3f);
    EXPECT_NEAR(input.getAxis("Vertical"), 0.0f, 0.05f);
    // Full deflection to the left for half a second gives minus half the look rate.
    EXPECT_NEAR(input.getAxis("Mouse X"), -DesktopInput::kStickLookRate * 0.5f, 1e-2f);
    // The right trigger is an axis, not a button; pulled nearly all the way (30000 of 32767) it
    // counts as the left mouse button.
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    frame();
    EXPECT_TRUE(input.getKeyDown(KeyCode::Mouse0));
}

TEST_F(DesktopInputTest, TouchPadAndButtonsFeedTheSameAxesAndKeys) {
    input.setCursorLockState(CursorLockMode::Locked);  // in play
    const TouchControls& t = source->touch();
    // The right-hand rim of the pad, a full radius from its centre, stands for full deflection.
    glm::vec2 pad = t.movePadCentre() + glm::vec2(t.movePadRadius(), 0);
    finger(SDL_FINGERDOWN, 1, pad.x / 1280.0f, 1.0f - pad.y / 720.0f);
    const auto& e = *std::find_if(t.buttons().begin(), t.buttons().end(), [](auto& b) { return b.key == KeyCode::E; });
    finger(SDL_FINGERDOWN, 2, e.centre.x / 1280.0f, 1.0f - e.centre.y / 720.0f);
    // E is now held twice, by the button and by the keyboard. Letting go of one must not release
    // it; the key goes up only after the finger lifts too.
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
    // Finger 1 still rests on the move pad, so this also shows that a second finger can look
    // around meanwhile. The 20 pixels are written as a share of the width, as SDL reports them.
    finger(SDL_FINGERMOTION, 3, 0.6f + 20.0f / 1280.0f, 0.5f);
    frame();
    EXPECT_NEAR(input.getAxis("Mouse X"), 20.0f * DesktopInput::kTouchLookScale, 1e-2f);
}

// Every key a prompt of the HUD asks for in play has a button to tap: a finger on each holds
// its key for as long as it rests there, on a phone's screen and on a tablet's.
TEST_F(DesktopInputTest, EachOnScreenButtonHoldsTheKeyThePromptsName) {
    input.setCursorLockState(CursorLockMode::Locked);
    const KeyCode keys[] = {KeyCode::E,   KeyCode::Space,  KeyCode::LeftControl, KeyCode::Tab,
                            KeyCode::Escape, KeyCode::Mouse0, KeyCode::G,           KeyCode::X,
                            KeyCode::T};
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
        source->touch().layout(size);
        for (KeyCode k : keys) {
            // Looked up after layout, since the buttons' centres depend on the screen size.
            const auto& buttons = source->touch().buttons();
            auto b = std::find_if(buttons.begin(), buttons.end(), [&](auto& x) { return x.key == k; });
            ASSERT_NE(b, buttons.end()) << "no button for " << keyCodeName(k);
            finger(SDL_FINGERDOWN, 4, b->centre.x / size.x, 1.0f - b->centre.y / size.y);
            // The first frame with the finger down is the press itself; the second, with no new
            // event, shows that the key stays held.
            frame();
            EXPECT_TRUE(input.getKeyDown(k)) << keyCodeName(k) << " at " << size.x << "x" << size.y;
            frame();
            EXPECT_TRUE(input.getKey(k)) << keyCodeName(k);
            finger(SDL_FINGERUP, 4, 0, 0);
            frame();
            EXPECT_TRUE(input.getKeyUp(k)) << keyCodeName(k);
        }
    }
}

// The words on the buttons are the player's language: English reads "Jump" and "Crouch",
// the game's own default the words it was written with.
TEST(TouchLayout, TheButtonsWordsFollowTheLanguage) {
    // Draws a fresh set of controls in the given language and collects the text items of the
    // overlay, which are the words a player would read.
    auto labels = [](Language* language) {
        TouchControls touch;
        // Switched on by hand, as no finger ever touches these controls.
        touch.setActive(true);
        gfx::Frame f;
        touch.draw(f, language);
        std::vector<std::string> texts;
        for (auto& item : f.overlay)
            if (item.kind == gfx::OverlayItem::Kind::Text) texts.push_back(item.text.text);
        return texts;
    };
    Engine engine;
    auto& language = engine.system<Language>();
    // Must be read before the table is set, because both calls use the same Language.
    const auto designed = labels(&language);
    language.useTable("English",
                      TextTable::parse(R"({"texts": {"跳": "Jump", "蹲": "Crouch", "近": "Nearer", "远": "Farther"}})", "t"));
    const auto english = labels(&language);
    // The single letters have no entry in the table and must come through unchanged, beside the
    // four translated words.
    for (const char* word : {"Jump", "Crouch", "G", "X", "E", "T", "Nearer", "Farther"})
        EXPECT_NE(std::find(english.begin(), english.end(), word), english.end()) << word;
    EXPECT_NE(std::find(designed.begin(), designed.end(), "跳"), designed.end());
    EXPECT_EQ(std::find(designed.begin(), designed.end(), "Jump"), designed.end());
}

// In a menu the pointer is free: a finger is the pointer and presses what it lands on,
// and the on-screen controls stay out of the way, not drawn over the menu.
TEST_F(DesktopInputTest, InMenusAFingerIsThePointer) {
    frame();  // the free, visible cursor of a menu is seen
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    frame();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_NEAR(input.mousePosition().x, 320.0f, 1e-3f);
    EXPECT_NEAR(input.mousePosition().y, 360.0f, 1e-3f);
    EXPECT_FALSE(source->touch().active());
    finger(SDL_FINGERDOWN, 8, 0.8f, 0.5f);  // a second finger is not a second click
    // Only finger 7 moves the pointer: x goes to 640, half of 1280, and does not jump to finger 8.
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    frame();
    EXPECT_TRUE(input.getMouseButton(0));
    EXPECT_NEAR(input.mousePosition().x, 640.0f, 1e-3f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    frame();
    EXPECT_TRUE(input.getMouseButtonUp(0));
    // A quarter of the way from the top is 540 from the bottom, and the pointer stays there after
    // the finger has lifted.
    EXPECT_NEAR(input.mousePosition().y, 540.0f, 1e-3f);

    // The controls would only cover the menu's rows there; back in play they show again.
    source->touch().setActive(true);
    gfx::Frame menu;
    source->touch().draw(menu);
    // The controls are switched on, yet nothing is drawn, because the cursor is still free.
    EXPECT_TRUE(menu.overlay.empty());
    input.setCursorLockState(CursorLockMode::Locked);
    // The source takes note of the cursor's state as a frame begins, so one has to pass before the
    // controls show.
    frame();
    gfx::Frame play;
    source->touch().draw(play);
    EXPECT_FALSE(play.overlay.empty());
}

TEST_F(DesktopInputTest, LosingTheFocusReleasesEverything) {
    key(SDLK_w, true);
    frame();
    ASSERT_TRUE(input.getKey(KeyCode::W));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The test sends no key-up for W, so the lost focus alone has to end it. The game sees a
    // normal release in the next frame, and whatever W was driving stops.
    source->handle(e);
    frame();
    EXPECT_FALSE(input.getKey(KeyCode::W));
    EXPECT_TRUE(input.getKeyUp(KeyCode::W));
}

}  // namespace

namespace {

// A controller that exists only in SDL, so the motors the game drives can be read back.
struct VirtualPad {
    struct Motors {
        Uint16 low, high;
    };
    // One entry for each call SDL makes to the motors, in order, so a test can tell a request for
    // silence from no request at all.
    std::vector<Motors> felt;
    // Stays negative until attach succeeds, and the destructor detaches only if it is not.
    int device = -1;

    // A plain C callback, so the pad comes back through the userdata pointer; returning 0 tells
    // SDL that the rumble worked.
    static int rumble(void* self, Uint16 low, Uint16 high) {
        static_cast<VirtualPad*>(self)->felt.push_back({low, high});
        return 0;
    }
    bool attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Sets one bit for each button: with three it would be (1 << 3) - 1 = 7, binary 111. The
        // axes are marked the same way.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.name = "test pad";
        // SDL keeps this pointer for as long as the device is attached, so the object must stay
        // where it is until its destructor has run.
        desc.userdata = this;
        desc.Rumble = &VirtualPad::rumble;
        device = SDL_JoystickAttachVirtualEx(&desc);
        return device >= 0;
    }
    ~VirtualPad() {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }
};

// Hands every SDL event that arrived to the input, as the window's loop does.
void pumpInto(DesktopInput& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.handle(e);
}

}  // namespace

// The game's rumble reaches a connected controller's motors, scaled by the strength; at
// strength 0 the motors are left alone, and once the window's input is gone a request goes
// nowhere instead of into freed memory.
TEST(ControllerRumble, RequestsReachThePadsMotorsWhileTheInputLives) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        GTEST_SKIP() << "no SDL controller support: " << SDL_GetError();
    // Declared first so that it is destroyed last: on every way out, including a skip or a failed
    // assertion, the pad is detached and the input gone before SDL shuts down.
    struct Quit {
        ~Quit() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS); }
    } quit;
    Engine engine;
    Rumble& rumble = engine.system<Rumble>();
    auto input = std::make_shared<DesktopInput>();
    sendRumbleTo(rumble, input);
    VirtualPad pad;
    if (!pad.attach()) GTEST_SKIP() << "SDL has no virtual controllers: " << SDL_GetError();
    pumpInto(*input);  // the pad is connected: the input opens it

    struct Case {
        float strength, low, high;
        bool felt;
        Uint16 feltLow, feltHigh;
    };
    // Each motor gets level x strength x 65535, rounded: 0.8 gives 52428, and 1.0 at half strength
    // gives 32767.5, so 32768.
    for (const Case& c : {Case{1.0f, 0.8f, 0.4f, true, 52428, 26214}, Case{0.5f, 1.0f, 0.4f, true, 32768, 13107},
                          Case{0.0f, 1.0f, 1.0f, false, 0, 0}}) {
        // Leaves only this case's calls to count; at strength 0 there must be none, not even one
        // with both motors at zero.
        pad.felt.clear();
        rumble.setStrength(c.strength);
        rumble.play(c.low, c.high, 0.3f, "hit");
        ASSERT_EQ(pad.felt.size(), c.felt ? 1u : 0u) << "strength " << c.strength;
        if (!c.felt) continue;
        EXPECT_EQ(pad.felt[0].low, c.feltLow) << "strength " << c.strength;
        EXPECT_EQ(pad.felt[0].high, c.feltHigh) << "strength " << c.strength;
    }

    rumble.setStrength(1.0f);
    input.reset();
    // Cleared after the reset, so that a call the motors may get while the input closes is not
    // mistaken for the scare.
    pad.felt.clear();
    rumble.play(0.6f, 0.6f, 0.3f, "scare");
    EXPECT_TRUE(pad.felt.empty());
    // Four requests were made but three count: the one at strength 0 is left out, while this last
    // one counts although no input was there to pass it on.
    EXPECT_EQ(rumble.sent(), 3) << "still recorded for the inspector";
}
