#pragma once
// The animator: a state machine on layer 0 whose states play clips and whose transitions
// fire on parameter conditions (optionally only once the state has played up to an exit
// time). When a transition fires, the current state is the destination at once; the two
// clips blend over the transition's duration. Transitions from "Any" are checked first,
// then those of the current state, in list order; at most one fires per frame.
#include "engine/anim/animation_clip.h"
#include "engine/core/assets.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dusk {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorParameter {
    DUSK_STRUCT(AnimatorParameter)
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is true
};

struct AnimatorCondition {
    DUSK_STRUCT(AnimatorCondition)
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    DUSK_STRUCT(AnimatorTransition)
    std::string from;  // a state name, or "Any"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // in normalized time of the source state
    float duration = 0.25f;  // seconds of blending
    bool canTransitionToSelf = false;  // for "Any" transitions
};

struct AnimatorStateDef {
    DUSK_STRUCT(AnimatorStateDef)
    std::string name;
    AssetRef<AnimationClip> clip;  // none: an empty state
    float speed = 1.0f;
    bool loop = true;
};

struct AnimatorController {
    DUSK_STRUCT(AnimatorController)
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool isName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
    DUSK_COMPONENT(Animator)
public:
    AnimatorController controller;
    float speed = 1.0f;

    void awake() override;

    // Unknown parameters are reported with a warning and change nothing.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);

    // The current state of layer 0 (only layer 0 exists).
    std::string currentStateName(int layer = 0) const;
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    // Every parameter's value by name, typed as declared (for the inspector).
    std::vector<std::pair<std::string, Value>> parameterValues() const;
    // Jumps to a state now; unknown names are reported.
    void play(const std::string& stateName);

    void SetTrigger(std::string name) { setTrigger(name); }

    void advance(float dt);

private:
    struct Running {
        int state = -1;
        float time = 0.0f;
    };
    void init();
    int findState(std::string_view name) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void enter(int state, float blend);
    float* param(const std::string& name, const char* what);
    const float* param(const std::string& name) const;

    bool initialized_ = false;
    std::map<std::string, float, std::less<>> params_;
    std::map<std::string, AnimatorParameterType, std::less<>> types_;
    Running current_, previous_;
    float blendTime_ = 0.0f, blendLeft_ = 0.0f;
    bool fresh_ = false;
};

}  // namespace dusk

DUSK_ENUM(dusk::AnimatorParameterType, {"Float", dusk::AnimatorParameterType::Float},
          {"Int", dusk::AnimatorParameterType::Int}, {"Bool", dusk::AnimatorParameterType::Bool},
          {"Trigger", dusk::AnimatorParameterType::Trigger})
DUSK_ENUM(dusk::AnimatorConditionMode, {"If", dusk::AnimatorConditionMode::If},
          {"IfNot", dusk::AnimatorConditionMode::IfNot}, {"Greater", dusk::AnimatorConditionMode::Greater},
          {"Less", dusk::AnimatorConditionMode::Less}, {"Equals", dusk::AnimatorConditionMode::Equals},
          {"NotEqual", dusk::AnimatorConditionMode::NotEqual})
