/*
 * Builds a looping light-intensity curve from random holds and dips, and can also start a player's
 * default clip with looping forced on.
 */
#include "src/world/flicker_clip.h"

#include "engine/anim/animation.h"
#include "engine/core/random.h"

namespace {
constexpr float kFlickerLength = 2.0f;
}

std::shared_ptr<dusk::AnimationClip> makeFlickerClip(dusk::Random& random, float intensity) {
    auto clip = std::make_shared<dusk::AnimationClip>();
    clip->name = kFlickerClipName;
    clip->wrapMode = dusk::WrapMode::Loop;
    clip->length = kFlickerLength;
    dusk::AnimationCurve curve;
    curve.property = "Light.intensity";
    float t = 0.0f;
    curve.keys.push_back({0.0f, intensity});
    for (;;) {
        // Mostly steady light with short dips: a hold, a drop, a quick recovery.
        const float hold = random.range(0.1f, 0.5f);
        // Reordering the random draws would change the flicker that a given seed yields.
        const float dip = random.range(0.05f, 0.12f);
        // Only whole dips are kept: at 1.7 a hold of 0.3 and a dip of 0.1 would end at 2.1, so the
        // loop stops.
        if (t + hold + dip >= kFlickerLength) break;
        t += hold;
        curve.keys.push_back({t, intensity});
        curve.keys.push_back({t + dip * 0.5f, intensity * random.range(0.0f, 0.4f)});
        t += dip;
        curve.keys.push_back({t, intensity});
    }
    // Matches the first key, so the loop restarts without a jump.
    curve.keys.push_back({kFlickerLength, intensity});
    clip->curves.push_back(std::move(curve));
    clip->normalize();
    return clip;
}

void loopDefaultClip(dusk::Animation& anim) {
    if (!anim.play()) return;
    for (const auto& s : anim.states())
        if (s.enabled)
            if (auto* state = anim.state(s.name)) state->wrapMode = dusk::WrapMode::Loop;
}
