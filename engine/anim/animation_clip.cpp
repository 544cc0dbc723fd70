/*
 * Turns clips into stored values and back, and works out a curve's value, a clip's length and
 * where a running time falls inside it. evaluate and duration take the last key as the latest, so
 * normalize must run after keys change and before either is used.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace dusk {

void Keyframe::reflect(Reflector<Keyframe>& r) {
    r.field("time", &Keyframe::time);
    r.field("value", &Keyframe::value);
}

void AnimationCurve::reflect(Reflector<AnimationCurve>& r) {
    r.field("path", &AnimationCurve::path);
    r.field("property", &AnimationCurve::property);
    r.field("keys", &AnimationCurve::keys);
}

void ClipEvent::reflect(Reflector<ClipEvent>& r) {
    r.field("time", &ClipEvent::time);
    r.field("functionName", &ClipEvent::functionName);
    r.field("argument", &ClipEvent::argument);
}

void AnimationClip::reflect(Reflector<AnimationClip>& r) {
    r.field("name", &AnimationClip::name);
    r.field("length", &AnimationClip::length);
    r.field("wrapMode", &AnimationClip::wrapMode);
    r.field("curves", &AnimationClip::curves);
    r.field("events", &AnimationClip::events);
    r.field("source", &AnimationClip::source);
}

Value Codec<AssetRef<AnimationClip>>::encode(const AssetRef<AnimationClip>& r) {
    if (!r.name.empty()) return r.name;
    if (r.asset) return Codec<AnimationClip>::encode(*r.asset);
    return {};
}

// A record becomes a clip without a reference name, so encode writes it back as a record; none and
// an empty string give an empty slot.
AssetRef<AnimationClip> Codec<AssetRef<AnimationClip>>::decode(const Value& v) {
    if (v.isMap()) {
        auto clip = std::make_shared<AnimationClip>(Codec<AnimationClip>::decode(v));
        clip->normalize();
        return AssetRef<AnimationClip>("", std::move(clip));
    }
    if (v.isNone() || (v.isString() && v.asString().empty())) return {};
    try {
        return AssetRef<AnimationClip>::named(v.asString());
    } catch (const AssetError& e) {
        throw TypeError(e.what());
    }
}

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The checks above leave t strictly between the end keys, so next is neither the first key nor
    // the end. Keys (0, 0) and (2, 10) at t = 0.5 give 2.5. Of two keys at one time, the one
    // listed later holds from that time on, which makes a step.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    if (span <= 0.0f) return next->value;
    return prev->value + (next->value - prev->value) * ((t - prev->time) / span);
}

float AnimationClip::duration() const {
    float l = length;
    if (l <= 0.0f) {
        for (auto& c : curves)
            if (!c.keys.empty()) l = std::max(l, c.keys.back().time);
        for (auto& e : events) l = std::max(l, e.time);
    }
    return std::max(l, 1e-4f);
}

void AnimationClip::normalize() {
    for (auto& c : curves)
        std::stable_sort(c.keys.begin(), c.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    std::stable_sort(events.begin(), events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

float wrapTime(float t, float length, WrapMode mode) {
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of t, hence the shift: length 2 gives 1 for t = 5 and 1.5 for t
            // = -0.5.
            float w = std::fmod(t, length);
            return w < 0.0f ? w + length : w;
        }
        case WrapMode::PingPong: {
            float w = std::fmod(t, 2.0f * length);
            if (w < 0.0f) w += 2.0f * length;
            // The second half of the double period runs backwards: with length 2, t = 3 gives 1.
            return w > length ? 2.0f * length - w : w;
        }
        default: return std::clamp(t, 0.0f, length);
    }
}

}  // namespace dusk
