#include "app/window/touch_controls.h"

#include "app/window/font_atlas.h"
#include "app/window/procedural_images.h"
#include "engine/platform/language.h"

#include <algorithm>

namespace dusk::window {

TouchControls::TouchControls() {
    buttons_ = {
        {"E", KeyCode::E, {}, 0, false},          {playerText("跳"), KeyCode::Space, {}, 0, false},
        {playerText("蹲"), KeyCode::LeftControl, {}, 0, false}, {"Tab", KeyCode::Tab, {}, 0, false},
        {"Esc", KeyCode::Escape, {}, 0, false},   {"●", KeyCode::Mouse0, {}, 0, false},
        // Taking a thing up (and putting it back) and reading it: the letters are the ones
        // the HUD's prompts show on their key caps, so "G Examine" says which button to tap.
        {"G", KeyCode::G, {}, 0, false},          {"X", KeyCode::X, {}, 0, false},
        // What the grab bar names while a thing is carried: T throws it, and the mouse
        // wheel's two ways bring it nearer or push it farther for as long as a finger rests.
        {"T", KeyCode::T, {}, 0, false},
        {playerText("近"), KeyCode::None, {}, 0, false, -1.0f},
        {playerText("远"), KeyCode::None, {}, 0, false, 1.0f},
    };
    layout({1280, 720});
}

void TouchControls::layout(glm::ivec2 screen) {
    screen_ = screen;
    const auto w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    const float unit = std::min(w, h);
    padRadius_ = unit * 0.16f;
    padCentre_ = {padRadius_ * 1.35f, padRadius_ * 1.35f};
    const float r = unit * 0.065f;
    // Thumb-reach arc at the bottom right; the two menu keys at the top corners.
    const glm::vec2 places[] = {
        {w - r * 1.6f, r * 4.4f},  // E
        {w - r * 1.6f, r * 1.6f},  // jump
        {w - r * 4.4f, r * 1.6f},  // crouch
        {r * 1.6f, h - r * 1.6f},  // tab
        {w - r * 1.6f, h - r * 1.6f},  // escape
        {w - r * 4.6f, r * 4.6f},  // fire
        // Beside the two menu keys, in the band they already keep free, so the HUD's bars at
        // the bottom need not climb any higher for them; one at each side, so neither covers
        // the corner of the note's paper panel in the middle.
        {r * 4.4f, h - r * 1.6f},      // take up / put back
        {w - r * 4.4f, h - r * 1.6f},  // read
        // The carrying keys sit above the move pad and above the thumb arc: there they leave
        // the gap at the bottom to the HUD's bars, and the note's paper in the middle clear.
        {r * 1.6f, r * 7.2f},          // throw
        {w - r * 4.4f, r * 7.2f},      // nearer
        {w - r * 1.6f, r * 7.2f},      // farther
    };
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i].centre = places[i];
        buttons_[i].radius = r;
    }
}

glm::vec4 TouchControls::hudInsets() const {
    const float h = static_cast<float>(screen_.y);
    float bottom = padCentre_.y + padRadius_, top = 0.0f;
    for (const Button& b : buttons_) {
        if (b.centre.y < h / 2) bottom = std::max(bottom, b.centre.y + b.radius);
        else top = std::max(top, h - (b.centre.y - b.radius));
    }
    return {0.0f, bottom + margin(), 0.0f, top + margin()};
}

float TouchControls::margin() const { return static_cast<float>(std::min(screen_.x, screen_.y)) * 0.02f; }

Screen::BottomGap TouchControls::hudBottomGap() const {
    const float w = static_cast<float>(screen_.x), h = static_cast<float>(screen_.y);
    const float padTop = padCentre_.y + padRadius_;
    // The controls that come down to the pad's height bound the gap at the sides; those
    // higher up only cap how tall a line in it may be.
    float left = padCentre_.x + padRadius_, right = w, cap = h / 2;
    for (const Button& b : buttons_) {
        if (b.centre.y >= h / 2) continue;
        if (b.centre.y - b.radius < padTop) {
            if (b.centre.x < w / 2) left = std::max(left, b.centre.x + b.radius);
            else right = std::min(right, b.centre.x - b.radius);
        } else {
            cap = std::min(cap, b.centre.y - b.radius);
        }
    }
    // Even about the middle, so a centred line that fits is centred where it was.
    const float half = std::min(w / 2 - left, right - w / 2) - margin();
    if (half <= 0.0f) return {};
    return {w / 2 - half, w / 2 + half, margin(), cap - margin()};
}

float TouchControls::wheel() const {
    float sum = 0.0f;
    for (const Button& b : buttons_)
        if (b.held) sum += b.wheel;
    return std::clamp(sum, -1.0f, 1.0f);
}

void TouchControls::fingerDown(std::int64_t id, glm::vec2 at) {
    active_ = true;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (glm::length(at - buttons_[i].centre) <= buttons_[i].radius * 1.2f) {
            buttons_[i].held = true;
            fingers_[id] = {Role::Button, at, i};
            return;
        }
    if (glm::length(at - padCentre_) <= padRadius_ * 1.5f) fingers_[id] = {Role::MovePad, at, 0};
    else if (at.x > static_cast<float>(screen_.x) * 0.4f) fingers_[id] = {Role::LookPad, at, 0};
}

void TouchControls::fingerMove(std::int64_t id, glm::vec2 at) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    if (it->second.role == Role::LookPad) look_ += at - it->second.at;
    it->second.at = at;
}

void TouchControls::fingerUp(std::int64_t id) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    if (it->second.role == Role::Button) {
        size_t b = it->second.button;
        fingers_.erase(it);
        // Another finger may still rest on the same button.
        buttons_[b].held = std::any_of(fingers_.begin(), fingers_.end(),
                                       [&](auto& f) { return f.second.role == Role::Button && f.second.button == b; });
        return;
    }
    fingers_.erase(it);
}

void TouchControls::releaseAll() {
    fingers_.clear();
    for (auto& b : buttons_) b.held = false;
    look_ = {};
}

glm::vec2 TouchControls::move() const {
    for (auto& [id, f] : fingers_)
        if (f.role == Role::MovePad) {
            glm::vec2 v = (f.at - padCentre_) / padRadius_;
            float len = glm::length(v);
            return len > 1.0f ? v / len : v;
        }
    return {0.0f, 0.0f};
}

glm::vec2 TouchControls::takeLook() {
    glm::vec2 v = look_;
    look_ = {};
    return v;
}

bool TouchControls::held(KeyCode key) const {
    if (key == KeyCode::None) return false;  // the wheel's buttons hold no key
    return std::any_of(buttons_.begin(), buttons_.end(), [&](auto& b) { return b.key == key && b.held; });
}

namespace {

// A label wider than three Latin letters (a language's "Crouch") shrinks to stay inside its
// button; a Chinese character counts as two.
float labelScale(const std::string& label) {
    float units = 0.0f;
    for (char32_t c : gfx::decodeUtf8(label)) units += c >= 0x2E80 ? 2.0f : 1.0f;
    return units > 3.0f ? 3.0f / units : 1.0f;
}

}  // namespace

void TouchControls::draw(gfx::Frame& frame, Language* language) const {
    if (!active_ || menuOpen_) return;
    static const auto disc = gfx::discImage(128, false);
    static const auto ring = gfx::discImage(128, true);
    auto circle = [&](glm::vec2 c, float r, glm::vec4 colour, const std::shared_ptr<const gfx::Image>& img) {
        frame.addQuad({{c.x - r, c.y - r, 2 * r, 2 * r}, {0, 0, 1, 1}, colour, img});
    };
    circle(padCentre_, padRadius_, {1, 1, 1, 0.35f}, ring);
    circle(padCentre_ + move() * padRadius_, padRadius_ * 0.4f, {1, 1, 1, 0.3f}, disc);
    for (auto& b : buttons_) {
        circle(b.centre, b.radius, {1, 1, 1, b.held ? 0.45f : 0.2f}, disc);
        circle(b.centre, b.radius, {1, 1, 1, 0.5f}, ring);
        const std::string label = language ? language->shown(b.label) : b.label;
        const float size = b.radius * 0.8f * labelScale(label);
        frame.addText({label, {b.centre.x, b.centre.y - size * 0.375f}, size, {1, 1, 1, 0.85f}, gfx::TextAlign::Center});
    }
}

}  // namespace dusk::window
