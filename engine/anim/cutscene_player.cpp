/*
 * Runs a timeline clock and poses objects from it. advance() moves the clock while the state is
 * Playing and applies the wrap mode, then evaluate() turns the clock into active flags, keyed
 * transforms and clip poses. play(), stop(), pause() and resume() touch just the state and the
 * clock, so the scene changes at the next evaluation. setTime() evaluates at once, whatever the
 * state.
 */
#include "engine/anim/cutscene_player.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/pose.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

namespace dusk {

void CutsceneSpan::reflect(Reflector<CutsceneSpan>& r) {
    r.field("start", &CutsceneSpan::start);
    r.field("end", &CutsceneSpan::end);
}

void CutsceneKey::reflect(Reflector<CutsceneKey>& r) {
    r.field("time", &CutsceneKey::time);
    r.field("position", &CutsceneKey::position);
    r.field("eulerAngles", &CutsceneKey::eulerAngles);
}

void CutsceneTrack::reflect(Reflector<CutsceneTrack>& r) {
    r.field("target", &CutsceneTrack::target);
    r.field("active", &CutsceneTrack::active);
    r.field("keys", &CutsceneTrack::keys);
    r.field("clip", &CutsceneTrack::clip);
    r.field("clipStart", &CutsceneTrack::clipStart);
}

void CutscenePlayer::reflect(Reflector<CutscenePlayer>& r) {
    r.field("duration", &CutscenePlayer::duration);
    r.field("playOnAwake", &CutscenePlayer::playOnAwake);
    r.field("wrapMode", &CutscenePlayer::wrapMode);
    r.field("tracks", &CutscenePlayer::tracks);
    r.method("Play", &CutscenePlayer::Play);
    r.method("Stop", &CutscenePlayer::Stop);
    r.method("Pause", &CutscenePlayer::pause);
    r.method("Resume", &CutscenePlayer::resume);
}

void CutscenePlayer::awake() {
    engine().system<AnimationSystem>().add(*this);
    if (playOnAwake) play();
}

// A positive duration wins even over longer tracks. Otherwise the latest end counts: a span to 2,
// keys to 3.5 and a 1 s clip starting at 3 give 4. With no tracks it is 0.
double CutscenePlayer::length() const {
    if (duration > 0.0f) return duration;
    double l = 0.0;
    for (auto& t : tracks) {
        for (auto& s : t.active) l = std::max(l, static_cast<double>(s.end));
        for (auto& k : t.keys) l = std::max(l, static_cast<double>(k.time));
        if (t.clip) l = std::max(l, static_cast<double>(t.clipStart + t.clip->duration()));
    }
    return l;
}

// Resuming from Paused keeps the clock, while starting from Stopped rewinds it, so a time set
// while stopped is lost.
void CutscenePlayer::play() {
    if (state_ == CutsceneState::Playing) return;
    if (state_ == CutsceneState::Stopped) {
        time_ = 0.0;
        fresh_ = true;
    }
    state_ = CutsceneState::Playing;
}

void CutscenePlayer::stop() {
    state_ = CutsceneState::Stopped;
    time_ = 0.0;
}

void CutscenePlayer::pause() {
    if (state_ == CutsceneState::Playing) state_ = CutsceneState::Paused;
}

void CutscenePlayer::resume() {
    if (state_ == CutsceneState::Paused) state_ = CutsceneState::Playing;
}

void CutscenePlayer::setTime(double t) {
    time_ = std::clamp(t, 0.0, length());
    evaluate();
}

void CutscenePlayer::advance(float dt) {
    if (state_ != CutsceneState::Playing) return;
    // The first advance after a start from Stopped adds no time, so the moment 0 is shown before
    // the clock moves.
    if (!fresh_) time_ += dt;
    fresh_ = false;
    const double len = length();
    if (time_ >= len) {
        switch (wrapMode) {
            case CutsceneWrap::Hold: time_ = len; break;
            // With length 4, time 4.5 wraps to 0.5. A zero length would make fmod return NaN,
            // hence the test.
            case CutsceneWrap::Loop: time_ = len > 0.0 ? std::fmod(time_, len) : 0.0; break;
            case CutsceneWrap::None:
                time_ = len;
                // The end must be shown before stop(), which sets the clock back to 0.
                evaluate();
                stop();
                return;
        }
    }
    evaluate();
}

void CutscenePlayer::evaluate() {
    const float t = static_cast<float>(time_);
    const double len = length();
    Pose pose;
    for (auto& track : tracks) {
        GameObject* target = track.target.get();
        if (!target) continue;
        if (!track.active.empty()) {
            // Held at the end, a span reaching the end stays on.
            const bool atEnd = time_ >= len;
            bool on = std::any_of(track.active.begin(), track.active.end(), [&](const CutsceneSpan& s) {
                // Spans are half-open: of 0 to 2 and 2 to 4, only the second holds at 2.
                return t >= s.start && (t < s.end || (atEnd && s.end >= len));
            });
            if (target->activeSelf() != on) target->setActive(on);
        }
        if (!track.keys.empty()) {
            auto& keys = track.keys;
            // Needs keys in rising time. Before the first key or after the last, both ends are the
            // same key and f is 0. Between keys at 1 and 3, time 1.5 gives f = 0.25.
            auto next = std::find_if(keys.begin(), keys.end(), [&](const CutsceneKey& k) { return k.time > t; });
            const CutsceneKey& a = next == keys.begin() ? *next : *(next - 1);
            const CutsceneKey& b = next == keys.end() ? keys.back() : *next;
            float span = b.time - a.time;
            float f = span > 0.0f ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
            target->transform().setLocalPosition(glm::mix(a.position, b.position, f));
            // slerp takes the shorter arc, so a turn of more than 180 degrees needs keys in
            // between.
            target->transform().setLocalRotation(glm::slerp(eulerToQuat(a.eulerAngles), eulerToQuat(b.eulerAngles), f));
        }
        if (track.clip && t >= track.clipStart)
            pose.addClip(*target, *track.clip.get(), std::min(t - track.clipStart, track.clip->duration()), 1.0f);
    }
    // Applied after all tracks, so a clip overrides keys on the same property, and clips sharing a
    // property are averaged.
    pose.apply();
    lastEvaluated_ = time_;
}

}  // namespace dusk
