#pragma once
// Collects the values the playing clips give each animated property this frame (weighted,
// for cross-fades), then writes them to the objects in one go.
#include "engine/anim/animation_clip.h"

#include <string>
#include <utility>
#include <vector>

namespace dusk {

class GameObject;

class Pose {
public:
    // Samples every curve of `clip` at local time `t` under `root`.
    void addClip(GameObject& root, const AnimationClip& clip, float t, float weight);
    // `property` is read again in apply(), so it must live until then (a clip's curve does).
    void add(GameObject& target, const std::string& property, float value, float weight);
    // Writes the weighted mean of each property; unknown properties are reported once.
    // Objects go in address order and each object's properties in name order, however the
    // clips listed them.
    void apply();
    bool empty() const { return values_.empty(); }

private:
    struct Sum {
        GameObject* target = nullptr;
        const std::string* property = nullptr;
        float value = 0.0f;
        float weight = 0.0f;
    };
    // A handful of properties per object and a few objects: a flat list found by walking
    // on from the last match (the clips of a blend list their curves in the same order)
    // beats a tree that allocates a node per property every frame.
    std::vector<Sum> values_;
    size_t next_ = 0;
};

// Fires the events of `clip` whose times lie in the local play span (from, to]; `fromStart`
// includes `from` itself (the first frame of a play). Times are unwrapped seconds of play.
void fireClipEvents(GameObject& receiver, const AnimationClip& clip, float from, float to, bool fromStart,
                    WrapMode mode);

}  // namespace dusk
