#pragma once
// The clip player: named clips, one or several playing (cross-fades blend them). Play
// stops the others; a clip started in a frame is at time 0 in that frame and advances by
// game time × speed from the next. Once clips stop at their end (showing their last
// pose), Loop clips wrap, ClampForever clips hold the last pose and keep "playing".
#include "engine/anim/animation_clip.h"
#include "engine/core/assets.h"

#include <memory>
#include <string>
#include <vector>

namespace dusk {

class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    float time = 0.0f;  // seconds of play (unwrapped)
    float weight = 0.0f;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->duration() : 0.0f; }
    float normalizedTime() const;
    void setNormalizedTime(float n) { time = n * length(); }
    WrapMode effectiveWrap(WrapMode fallback) const;

private:
    friend class Animation;
    float fadeTarget_ = 1.0f;
    float fadeRate_ = 0.0f;  // weight per second; 0: no fade running
    bool fresh_ = false;     // started this frame: sample at its time without advancing
};

class Animation : public Component {
    DUSK_COMPONENT(Animation)
public:
    std::vector<AssetRef<AnimationClip>> clips;  // shared clips by name
    std::vector<AnimationClip> localClips;       // clips written with the object
    std::string clip;                            // the default clip's name (empty: the first)
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    void awake() override;
    void onEnable() override;

    bool play();
    // False (and nothing changes) when there is no clip of that name.
    bool play(const std::string& name);
    void crossFade(const std::string& name, float fadeLength = 0.3f);
    void stop();
    void stop(const std::string& name);
    void rewind();
    void rewind(const std::string& name);
    bool isPlaying() const;
    bool isPlaying(const std::string& name) const;
    AnimationState* state(const std::string& name);
    const AnimationState* state(const std::string& name) const;
    AnimationState* operator[](const std::string& name) { return state(name); }
    void addClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    int clipCount() const { return static_cast<int>(states_.size()); }
    const std::vector<AnimationState>& states() const { return states_; }

    // Reflected forms for level events and animation events.
    void PlayNamed(std::string name) {
        if (name.empty()) play();
        else play(name);
    }

    // Advances by `dt` game seconds, fires events and writes the pose (the animation system).
    void advance(float dt);
    // Writes the pose of the playing clips now.
    void sample();

private:
    // Adds states for clips listed since the last look (fields set after awake).
    void buildStates();
    size_t listed_ = 0;
    std::vector<AnimationState> states_;
};

}  // namespace dusk
