#pragma once
// Advances every clip player, animator and cut-scene once per frame, after the updates and
// timed sequences and before the late updates (so a late update sees this frame's pose).
#include "engine/core/engine.h"
#include "engine/core/ref.h"

#include <vector>

namespace dusk {

class Animation;
class Animator;
class CutscenePlayer;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}
    void add(Animation& a);
    void add(Animator& a);
    void add(CutscenePlayer& c);
    void afterUpdate() override;

private:
    Engine& engine_;
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<CutscenePlayer>> cutscenes_;
};

}  // namespace dusk
