#pragma once
// A cut-scene: a timeline of tracks, each driving one object: switching it on inside its
// activation spans and off outside them, moving it between timed keys, or playing a clip
// on it. Time runs in game seconds from play(); in the frame of play() it is 0. At the
// end, Hold keeps the last moment (and goes on reporting the end time as playing), Loop
// starts over and None stops and goes back to 0.
#include "engine/anim/animation_clip.h"
#include "engine/core/assets.h"

#include <glm/glm.hpp>

#include <vector>

namespace dusk {

enum class CutsceneWrap { None = 0, Hold = 1, Loop = 2 };
enum class CutsceneState { Stopped = 0, Playing = 1, Paused = 2 };

struct CutsceneSpan {
    DUSK_STRUCT(CutsceneSpan)
    float start = 0.0f;
    float end = 0.0f;
};

struct CutsceneKey {
    DUSK_STRUCT(CutsceneKey)
    float time = 0.0f;
    glm::vec3 position{0.0f};     // local
    glm::vec3 eulerAngles{0.0f};  // local, degrees
};

struct CutsceneTrack {
    DUSK_STRUCT(CutsceneTrack)
    Ref<GameObject> target;
    std::vector<CutsceneSpan> active;  // empty: the track leaves the active state alone
    std::vector<CutsceneKey> keys;     // empty: the track does not move the object
    AssetRef<AnimationClip> clip;      // played on the target from clipStart
    float clipStart = 0.0f;
};

class CutscenePlayer : public Component {
    DUSK_COMPONENT(CutscenePlayer)
public:
    float duration = 0.0f;  // 0: up to the end of the last track
    bool playOnAwake = true;
    CutsceneWrap wrapMode = CutsceneWrap::Hold;
    std::vector<CutsceneTrack> tracks;

    void awake() override;

    void play();
    void stop();
    void pause();
    void resume();
    bool isPlaying() const { return state_ == CutsceneState::Playing; }
    CutsceneState state() const { return state_; }
    double time() const { return time_; }
    // Jumps to a moment and shows it.
    void setTime(double t);
    double length() const;

    void advance(float dt);
    // Puts every track's object where the timeline says it is now.
    void evaluate();

    void Play() { play(); }
    void Stop() { stop(); }

private:
    CutsceneState state_ = CutsceneState::Stopped;
    double time_ = 0.0;
    double lastEvaluated_ = -1.0;
    bool fresh_ = false;
};

}  // namespace dusk

DUSK_ENUM(dusk::CutsceneWrap, {"None", dusk::CutsceneWrap::None}, {"Hold", dusk::CutsceneWrap::Hold},
          {"Loop", dusk::CutsceneWrap::Loop})
