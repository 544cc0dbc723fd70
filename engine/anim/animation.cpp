/*
 * Plays named clips on one object and blends those that run into a single pose. Clips from both
 * lists become entries in states_, built on demand by buildStates; play, crossFade and stop only
 * set times, weights and rates there, and advance does the moving. It works in a fixed order:
 * fades, time, pose, then clip events, which may call back into this component. A pointer returned
 * by state() lasts only until another state is added, since states_ is a vector.
 */
#include "engine/anim/animation.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/pose.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

namespace dusk {

namespace {
constexpr float kSlack = 1e-5f;
}

void Animation::reflect(Reflector<Animation>& r) {
    r.field("clips", &Animation::clips);
    r.field("localClips", &Animation::localClips);
    r.field("clip", &Animation::clip);
    r.field("playAutomatically", &Animation::playAutomatically);
    r.field("wrapMode", &Animation::wrapMode);
    r.method("Play", &Animation::PlayNamed);
    r.method("Stop", static_cast<void (Animation::*)()>(&Animation::stop));
    r.method("Rewind", static_cast<void (Animation::*)()>(&Animation::rewind));
}

float AnimationState::normalizedTime() const {
    float l = length();
    return l > 0.0f ? time / l : 0.0f;
}

// The state's own mode wins, then the clip's, then the component's; Once stands in when all are
// Default, so callers never get Default back.
WrapMode AnimationState::effectiveWrap(WrapMode fallback) const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (clip && clip->wrapMode != WrapMode::Default) return clip->wrapMode;
    return fallback == WrapMode::Default ? WrapMode::Once : fallback;
}

void Animation::buildStates() {
    if (listed_ == clips.size() + localClips.size()) return;
    // Set before the clips are added: addClip calls state(), which calls back here, and the count
    // must already match or the two would recurse without end. Only a change in the total count
    // starts a new look.
    listed_ = clips.size() + localClips.size();
    auto known = [&](const std::string& n) {
        return std::any_of(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name == n; });
    };
    for (auto& ref : clips) {
        std::string n = !ref.asset || ref.asset->name.empty() ? ref.name : ref.asset->name;
        if (ref.asset && !known(n)) addClip(ref.asset, n);
    }
    // A shared clip wins over a local one of the same name. The state gets a copy, so later edits
    // to localClips don't reach it.
    for (auto& c : localClips)
        if (!known(c.name)) addClip(std::make_shared<AnimationClip>(c), c.name);
}

void Animation::awake() {
    buildStates();
    engine().system<AnimationSystem>().add(*this);
}

void Animation::onEnable() {
    if (playAutomatically) play();
}

void Animation::addClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c) return;
    c->normalize();
    if (AnimationState* s = state(name)) {
        s->clip = std::move(c);
        return;
    }
    AnimationState s;
    s.name = name;
    s.clip = std::move(c);
    states_.push_back(std::move(s));
}

AnimationState* Animation::state(const std::string& name) {
    buildStates();
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::state(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::play() {
    buildStates();
    if (!clip.empty()) return play(clip);
    return !states_.empty() && play(states_.front().name);
}

bool Animation::play(const std::string& name) {
    AnimationState* target = state(name);
    if (!target) return false;
    for (auto& s : states_) {
        if (&s == target) continue;
        s.enabled = false;
        s.weight = 0.0f;
        s.time = 0.0f;
        s.fadeRate_ = 0.0f;
    }
    // Playing what already plays keeps its place, as a clip player is expected to.
    if (!target->enabled) {
        target->time = 0.0f;
        target->fresh_ = true;
    }
    target->enabled = true;
    target->weight = 1.0f;
    target->fadeRate_ = 0.0f;
    return true;
}

void Animation::crossFade(const std::string& name, float fadeLength) {
    if (fadeLength <= 0.0f) {
        play(name);
        return;
    }
    AnimationState* target = state(name);
    if (!target) return;
    for (auto& s : states_) {
        if (&s == target || !s.enabled) continue;
        s.fadeTarget_ = 0.0f;
        // Weight per second over the full range: a fade of 0.5 s gives a rate of 2, so a state at
        // weight 0.4 is gone after 0.2 s.
        s.fadeRate_ = 1.0f / fadeLength;
    }
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0.0f;
        target->fresh_ = true;
        target->weight = 0.0f;
    }
    target->fadeTarget_ = 1.0f;
    // A target caught while fading out turns round from the weight it has; one already at 1 needs
    // no fade, and rate 0 also cancels a fade-out just asked for.
    target->fadeRate_ = target->weight < 1.0f ? 1.0f / fadeLength : 0.0f;
}

void Animation::stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0.0f;
        s.weight = 0.0f;
        s.fadeRate_ = 0.0f;
    }
}

void Animation::stop(const std::string& name) {
    if (AnimationState* s = state(name)) {
        s->enabled = false;
        s->time = 0.0f;
        s->weight = 0.0f;
        s->fadeRate_ = 0.0f;
    }
}

void Animation::rewind() {
    // Leaves enabled and fresh_ alone, so a clip already under way moves on from 0 by a whole step
    // at the next advance.
    for (auto& s : states_) s.time = 0.0f;
}

void Animation::rewind(const std::string& name) {
    if (AnimationState* s = state(name)) s->time = 0.0f;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::isPlaying(const std::string& name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

void Animation::sample() {
    Pose pose;
    for (auto& s : states_)
        if (s.enabled && s.weight > 0.0f && s.clip)
            pose.addClip(gameObject(), *s.clip, wrapTime(s.time, s.length(), s.effectiveWrap(wrapMode)), s.weight);
    pose.apply();
}

void Animation::advance(float dt) {
    buildStates();
    struct Due {
        std::shared_ptr<AnimationClip> clip;
        float from, to;
        bool fresh;
        WrapMode mode;
    };
    std::vector<Due> due;
    Pose pose;
    for (auto& s : states_) {
        if (!s.enabled || !s.clip) continue;
        if (s.fadeRate_ > 0.0f) {
            float step = s.fadeRate_ * dt;
            if (s.weight < s.fadeTarget_) s.weight = std::min(s.fadeTarget_, s.weight + step);
            else s.weight = std::max(s.fadeTarget_, s.weight - step);
            if (std::abs(s.weight - s.fadeTarget_) <= kSlack) {
                s.weight = s.fadeTarget_;
                s.fadeRate_ = 0.0f;
                // A finished fade-out leaves the loop before its time moves, so it adds no pose
                // and fires no events in this frame.
                if (s.weight <= 0.0f) {
                    s.enabled = false;
                    s.time = 0.0f;
                    continue;
                }
            }
        }
        const float from = s.time;
        const bool fresh = s.fresh_;
        if (!fresh) s.time += dt * s.speed;
        s.fresh_ = false;
        const WrapMode mode = s.effectiveWrap(wrapMode);
        const float len = s.length();
        // Queued whatever the weight, so a clip at weight 0 still fires its events. The shared
        // pointer keeps the clip alive if a handler replaces it.
        due.push_back({s.clip, from, s.time, fresh, mode});
        // Only Once ends by itself. At negative speed the end is time 0, so playing backwards
        // needs time set to the length after play(). The slack catches steps that add up to
        // 0.999999 of a 1 s clip, which would otherwise run a frame longer.
        bool ended = (mode == WrapMode::Once) && (s.speed >= 0.0f ? s.time >= len - kSlack : s.time <= kSlack);
        // A clip that ends shows its very last pose, whatever the rounding of the steps.
        float at = ended ? (s.speed >= 0.0f ? len : 0.0f) : wrapTime(s.time, len, mode);
        if (s.weight > 0.0f) pose.addClip(gameObject(), *s.clip, at, s.weight);
        if (ended) {
            s.enabled = false;
            s.time = 0.0f;
        }
    }
    pose.apply();
    // Events come last, once states_ is no longer being walked: a handler may call addClip, and a
    // growing vector would break the loop above.
    for (auto& d : due) fireClipEvents(gameObject(), *d.clip, d.from, d.to, d.fresh, d.mode);
}

}  // namespace dusk
