/*
 * Gathers SDL events as they arrive and pours them into the engine's Input once a frame. Between
 * two polls handle() queues key and button changes tagged with their source, sums mouse travel and
 * wheel notches, and overwrites stick and pointer positions. poll() replays the queue, merges the
 * held states of the three sources for each key, adds the frame's axes and clears the sums. It
 * ends by reading the cursor state back from Input, which decides whether the next finger acts as
 * the pointer or drives the on-screen controls.
 */
#include "app/window/desktop_input.h"

#include "app/window/sdl_keys.h"
#include "app/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace dusk::window {
namespace {

constexpr float kStickDeadZone = 0.2f;
// SDL reports a trigger as 0 to 32767, so one counts as a pressed button from a little over a
// third of its travel.
constexpr std::int16_t kTriggerPressed = 12000;

}  // namespace

DesktopInput::DesktopInput(Window* window) : window_(window) {
    if (window_) touch_.layout(window_->drawableSize());
}

DesktopInput::~DesktopInput() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

void DesktopInput::rumble(const RumbleRequest& request) {
    // SDL takes motor strength as 16 bits: 0.5 becomes 32768, and anything outside 0 to 1 is
    // clamped first so it cannot wrap round.
    auto motor = [](float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
    const auto ms = static_cast<Uint32>(std::lround(std::max(request.seconds, 0.0f) * 1000.0f));
    for (auto& [id, c] : controllers_)
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(c), motor(request.lowFrequency),
                                 motor(request.highFrequency), ms);
}

void sendRumbleTo(Rumble& rumble, std::weak_ptr<DesktopInput> input) {
    // The callback holds only a weak pointer, so registering it does not keep the input source
    // alive; lock() fails once that is gone.
    rumble.onRequest([in = std::move(input)](const RumbleRequest& r) {
        if (auto live = in.lock()) live->rumble(r);
    });
}

glm::vec2 DesktopInput::toPixels(float x, float y) const {
    // SDL reports window points; the renderer and the UI work in drawable pixels with y up.
    glm::vec2 win = window_ ? glm::vec2(window_->size()) : glm::vec2(touch_.screen());
    glm::vec2 draw = window_ ? glm::vec2(window_->drawableSize()) : glm::vec2(touch_.screen());
    glm::vec2 scale = {win.x > 0 ? draw.x / win.x : 1.0f, win.y > 0 ? draw.y / win.y : 1.0f};
    // With a 640x360 window on a 1280x720 drawable, the point (100, 50) scales to (200, 100) and
    // flips to (200, 620).
    return {x * scale.x, draw.y - y * scale.y};
}

void DesktopInput::press(Source s, KeyCode k, bool held) {
    if (k != KeyCode::None) queued_.push_back({s, {k, held}});
}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The system's auto-repeat sends further key-down events for a held key; only real
            // changes are queued.
            if (!e.key.repeat) press(Keyboard, keyCodeFromSdlKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also turns touches into mouse events. The finger cases below handle those
            // touches, so the copies are dropped or each would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            press(Keyboard, keyCodeFromSdlMouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            pointer_ = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            pointerMoved_ = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouseTravel_ += glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            pointer_ = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            pointerMoved_ = true;
            break;
        case SDL_MOUSEWHEEL:
            wheel_ += (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f) * static_cast<float>(e.wheel.y);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // The added event carries a device index while the removed event carries an instance
            // id, so the map is keyed by the instance id asked of the opened controller.
            if (auto* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                controllers_.erase(it);
                // The axes are shared by all controllers, so a stick tilted at the moment of
                // unplugging would go on steering without this.
                std::fill(std::begin(axes_), std::end(axes_), 0);
                releaseAll_ = true;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            for (KeyCode k : keyCodesFromSdlControllerButton(e.cbutton.button))
                press(Pad, k, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis < 6) axes_[e.caxis.axis] = e.caxis.value;
            for (int t = 0; t < 2; ++t) {
                int axis = t ? SDL_CONTROLLER_AXIS_TRIGGERRIGHT : SDL_CONTROLLER_AXIS_TRIGGERLEFT;
                // Triggers are axes, so button changes are made here by comparing with the last
                // state: one change is queued per crossing of the threshold, not one per motion
                // event.
                bool pulled = axes_[axis] > kTriggerPressed;
                if (pulled != triggers_[t]) press(Pad, keyCodeFromTrigger(t == 1), pulled);
                triggers_[t] = pulled;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            glm::vec2 size = window_ ? glm::vec2(window_->drawableSize()) : glm::vec2(touch_.screen());
            if (glm::ivec2(size) != touch_.screen()) touch_.layout(glm::ivec2(size));
            // Finger positions run from 0 to 1 with y down. On a 1280x720 drawable, (0.5, 0.25)
            // becomes (640, 540) with y up.
            glm::vec2 at{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
            const std::int64_t id = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN && pointerFree_ && !pointerFinger_) {
                pointerFinger_ = id;
                pointer_ = at;
                pointerMoved_ = true;
                press(Keyboard, KeyCode::Mouse0, true);
                break;
            }
            // The finger keeps the pointer role until it lifts, even if the cursor is locked
            // meanwhile, so its Mouse0 press always meets its release.
            if (pointerFinger_ == id) {
                pointer_ = at;
                pointerMoved_ = true;
                if (e.type == SDL_FINGERUP) {
                    press(Keyboard, KeyCode::Mouse0, false);
                    pointerFinger_.reset();
                }
                break;
            }
            if (e.type == SDL_FINGERDOWN) touch_.fingerDown(e.tfinger.fingerId, at);
            else if (e.type == SDL_FINGERMOTION) touch_.fingerMove(e.tfinger.fingerId, at);
            else touch_.fingerUp(e.tfinger.fingerId);
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window has the focus would stay held forever.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) touch_.layout(window_->drawableSize());
            break;
        default: break;
    }
}

glm::vec2 DesktopInput::stick(int xAxis, int yAxis) const {
    // SDL's stick y grows downwards; it is negated so that pushing forward is positive.
    glm::vec2 v{static_cast<float>(axes_[xAxis]) / 32767.0f, -static_cast<float>(axes_[yAxis]) / 32767.0f};
    float len = glm::length(v);
    // Returning here also keeps a centred stick from dividing by a zero length below. Past the
    // zone a tilt of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and a diagonal beyond full tilt is held to
    // 1.
    if (len < kStickDeadZone) return {0.0f, 0.0f};
    // Rescale past the dead zone so a gentle push still moves gently.
    return v / len * std::min((len - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
}

float DesktopInput::frameDelta() {
    if (frameSeconds_ >= 0.0f) return frameSeconds_;
    std::uint64_t now = SDL_GetTicks64();
    // The first poll has no earlier time to measure from and counts as zero seconds.
    float dt = lastPollTicks_ ? static_cast<float>(now - lastPollTicks_) / 1000.0f : 0.0f;
    lastPollTicks_ = now;
    // After a stall the stick turns the view by at most a tenth of a second's worth.
    return std::min(dt, 0.1f);
}

void DesktopInput::detach() {
    window_ = nullptr;
    detached_ = true;
}

void DesktopInput::poll(Input& input, std::int64_t) {
    if (detached_) return;
    if (releaseAll_) {
        for (auto& h : held_) h.reset();
        heldOver_.clear();
        touch_.releaseAll();
        input.releaseAll();
        releaseAll_ = false;
    }
    // A key stays held while any source holds it: letting go of E on the keyboard does not
    // release the touch screen's E.
    auto apply = [&](KeyCode k) {
        auto i = static_cast<size_t>(k);
        input.setKey(k, held_[Keyboard][i] || held_[Pad][i] || held_[Touch][i]);
    };
    std::vector<std::pair<Source, Change>> changes = std::move(heldOver_);
    heldOver_.clear();
    // Last frame's postponed changes go ahead of the new ones, so the order of events for a key is
    // kept.
    changes.insert(changes.end(), queued_.begin(), queued_.end());
    queued_.clear();
    std::bitset<kKeyCodeLimit> pressed, postponed;
    for (auto& [source, change] : changes) {
        // For down, up, down of one key in a single frame, the first down is applied and the other
        // two are postponed; the next poll applies the up and then the down.
        auto i = static_cast<size_t>(change.key);
        // Let go in the frame it went down: the press holds for this frame and the release
        // (with whatever follows it for that key) waits for the next one.
        if (postponed[i] || (!change.held && pressed[i])) {
            heldOver_.push_back({source, change});
            postponed[i] = true;
            continue;
        }
        if (change.held && !held_[source][i]) pressed[i] = true;
        held_[source][i] = change.held;
        apply(change.key);
    }
    for (auto& b : touch_.buttons()) {
        if (b.key == KeyCode::None) continue;  // a wheel button turns the wheel below
        auto i = static_cast<size_t>(b.key);
        // Touch buttons are polled, not queued, so they are compared with the last known state and
        // Input is told only of changes.
        if (held_[Touch][i] != touch_.held(b.key)) {
            held_[Touch][i] = touch_.held(b.key);
            apply(b.key);
        }
    }

    const float dt = frameDelta();
    // Stick and touch pad add up; the clamp below keeps using both from moving faster than full
    // tilt.
    glm::vec2 moveAxes = stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY) + touch_.move();
    // Mouse and touch travel are distances already covered and take no dt, while the stick gives a
    // rate. 100 pixels of mouse travel add 100 * 0.005 = 0.5 whatever the frame took.
    glm::vec2 look = glm::vec2(mouseTravel_.x, -mouseTravel_.y) * kMouseScale +
                     stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY) * kStickLookRate * dt +
                     touch_.takeLook() * kTouchLookScale;
    auto add = [&](const char* axis, float v) {
        if (v != 0.0f) input.addAxis(axis, v);
    };
    add("Horizontal", std::clamp(moveAxes.x, -1.0f, 1.0f));
    add("Vertical", std::clamp(moveAxes.y, -1.0f, 1.0f));
    add("Mouse X", look.x);
    add("Mouse Y", look.y);
    add("Mouse ScrollWheel", wheel_ * kWheelScale + touch_.wheel() * kTouchWheelRate * dt);
    mouseTravel_ = {};
    wheel_ = 0.0f;
    if (pointerMoved_) input.setPointer(pointer_);
    pointerMoved_ = false;

    // Read after this frame's input was applied and kept for the finger events that arrive before
    // the next poll.
    pointerFree_ = input.cursorLockState() != CursorLockMode::Locked && input.cursorVisible();
    touch_.setMenuOpen(pointerFree_);
    if (window_) {
        bool locked = input.cursorLockState() == CursorLockMode::Locked;
        window_->setRelativeMouse(locked);
        window_->setCursorVisible(input.cursorVisible() && !locked);
    }
}

}  // namespace dusk::window
