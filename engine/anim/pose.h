#pragma once
// Collects the values the playing clips give each animated property this frame (weighted,
// for cross-fades), then writes them to the objects in one go.
#include "engine/anim/animation_clip.h"

#include <map>
#include <string>
#include <utility>

namespace dusk {

class GameObject;

class Pose {
public:
    // Samples every curve of `clip` at local time `t` under `root`.
    void addClip(GameObject& root, const AnimationClip& clip, float t, float weight);
    void add(GameObject& target, const std::string& property, float value, float weight);
    // Writes the weighted mean of each property; unknown properties are reported once.
    void apply();
    bool empty() const { return values_.empty(); }

private:
    struct Sum {
        float value = 0.0f;
        float weight = 0.0f;
    };
    std::map<std::pair<GameObject*, std::string>, Sum> values_;
};

// Fires the events of `clip` whose times lie in the local play span (from, to]; `fromStart`
// includes `from` itself (the first frame of a play). Times are unwrapped seconds of play.
void fireClipEvents(GameObject& receiver, const AnimationClip& clip, float from, float to, bool fromStart,
                    WrapMode mode);

}  // namespace dusk
