/*
 * Runs a state machine that picks which clip drives an object and blends from one state to the
 * next. Parameters of all types are kept as floats in params_; setters write them and advance
 * reads them when it tests transitions. Each advance moves the running times, takes at most one
 * transition, writes the pose and then fires clip events. Setters, play and advance call init
 * first, so they don't depend on awake having run; the getters don't call it.
 */
#include "engine/anim/animator.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/pose.h"
#include "engine/core/engine.h"

#include <cmath>

namespace dusk {

void AnimatorParameter::reflect(Reflector<AnimatorParameter>& r) {
    r.field("name", &AnimatorParameter::name);
    r.field("type", &AnimatorParameter::type);
    r.field("defaultValue", &AnimatorParameter::defaultValue);
}

void AnimatorCondition::reflect(Reflector<AnimatorCondition>& r) {
    r.field("mode", &AnimatorCondition::mode);
    r.field("parameter", &AnimatorCondition::parameter);
    r.field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::reflect(Reflector<AnimatorTransition>& r) {
    r.field("from", &AnimatorTransition::from);
    r.field("to", &AnimatorTransition::to);
    r.field("conditions", &AnimatorTransition::conditions);
    r.field("hasExitTime", &AnimatorTransition::hasExitTime);
    r.field("exitTime", &AnimatorTransition::exitTime);
    r.field("duration", &AnimatorTransition::duration);
    r.field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorStateDef::reflect(Reflector<AnimatorStateDef>& r) {
    r.field("name", &AnimatorStateDef::name);
    r.field("clip", &AnimatorStateDef::clip);
    r.field("speed", &AnimatorStateDef::speed);
    r.field("loop", &AnimatorStateDef::loop);
}

void AnimatorController::reflect(Reflector<AnimatorController>& r) {
    r.field("parameters", &AnimatorController::parameters);
    r.field("states", &AnimatorController::states);
    r.field("defaultState", &AnimatorController::defaultState);
    r.field("transitions", &AnimatorController::transitions);
}

void Animator::reflect(Reflector<Animator>& r) {
    r.field("controller", &Animator::controller);
    r.field("speed", &Animator::speed);
    r.method("Play", &Animator::play);
    r.method("SetTrigger", &Animator::SetTrigger);
    r.method("SetBool", &Animator::setBool);
    r.method("SetFloat", &Animator::setFloat);
    r.method("SetInteger", &Animator::setInteger);
    r.method("GetBool", &Animator::getBool);
}

void Animator::awake() {
    init();
    engine().system<AnimationSystem>().add(*this);
}

// Loads the parameter defaults and enters the start state. When it runs again for a late
// controller, parameters go back to their defaults and values set before are dropped.
void Animator::init() {
    // A controller given after awake (made in code) starts the machine then.
    if (initialized_ && !(current_.state < 0 && !controller.states.empty())) return;
    initialized_ = true;
    params_.clear();
    types_.clear();
    for (auto& p : controller.parameters) {
        params_[p.name] = p.defaultValue;
        types_[p.name] = p.type;
    }
    int first = controller.defaultState.empty() ? (controller.states.empty() ? -1 : 0) : findState(controller.defaultState);
    // A default name that matches no state falls back to the first one; -1 is left only for a
    // controller without states.
    if (first < 0 && !controller.states.empty()) first = 0;
    enter(first, 0.0f);
}

int Animator::findState(std::string_view name) const {
    for (size_t i = 0; i < controller.states.size(); ++i)
        if (controller.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Used for writes: an unknown name is logged and gives null, so a mistyped name changes nothing
// instead of adding a parameter. The const form stays silent.
float* Animator::param(const std::string& name, const char* what) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        Log::instance().warning("Animator on '" + gameObject().path() + "': " + what + " of unknown parameter '" + name + "'");
        return nullptr;
    }
    return &it->second;
}

const float* Animator::param(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::setBool(const std::string& name, bool value) {
    init();
    if (float* p = param(name, "setBool")) *p = value ? 1.0f : 0.0f;
}
bool Animator::getBool(const std::string& name) const {
    const float* p = param(name);
    return p && *p != 0.0f;
}
void Animator::setFloat(const std::string& name, float value) {
    init();
    if (float* p = param(name, "setFloat")) *p = value;
}
float Animator::getFloat(const std::string& name) const {
    const float* p = param(name);
    return p ? *p : 0.0f;
}
void Animator::setInteger(const std::string& name, int value) {
    init();
    if (float* p = param(name, "setInteger")) *p = static_cast<float>(value);
}
int Animator::getInteger(const std::string& name) const {
    const float* p = param(name);
    return p ? static_cast<int>(std::lround(*p)) : 0;
}
// Stays raised until a transition that tests it is taken or resetTrigger lowers it; raising it
// twice before that counts once.
void Animator::setTrigger(const std::string& name) {
    init();
    if (float* p = param(name, "setTrigger")) *p = 1.0f;
}
void Animator::resetTrigger(const std::string& name) {
    init();
    if (float* p = param(name, "resetTrigger")) *p = 0.0f;
}

std::string Animator::currentStateName(int) const {
    if (current_.state < 0 || current_.state >= static_cast<int>(controller.states.size())) return {};
    return controller.states[current_.state].name;
}

// During a blend this describes the state being entered. normalizedTime isn't wrapped: a 2 s
// looping clip at 3 s gives 1.5.
AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (current_.state < 0 || current_.state >= static_cast<int>(controller.states.size())) return info;
    const AnimatorStateDef& s = controller.states[current_.state];
    info.name = s.name;
    info.loop = s.loop;
    info.length = s.clip ? s.clip->duration() : 0.0f;
    info.normalizedTime = info.length > 0.0f ? current_.time / info.length : 0.0f;
    return info;
}

bool Animator::isInTransition(int) const { return blendLeft_ > 0.0f; }

std::vector<std::pair<std::string, Value>> Animator::parameterValues() const {
    std::vector<std::pair<std::string, Value>> out;
    for (auto& [name, v] : params_) {
        auto type = types_.find(name);
        AnimatorParameterType t = type == types_.end() ? AnimatorParameterType::Float : type->second;
        if (t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger) out.emplace_back(name, Value(v != 0.0f));
        else if (t == AnimatorParameterType::Int) out.emplace_back(name, Value(static_cast<int>(v)));
        else out.emplace_back(name, Value(static_cast<double>(v)));
    }
    return out;
}

void Animator::play(const std::string& stateName) {
    init();
    int s = findState(stateName);
    if (s < 0) {
        Log::instance().warning("Animator on '" + gameObject().path() + "': no state '" + stateName + "'");
        return;
    }
    enter(s, 0.0f);
}

void Animator::enter(int state, float blend) {
    // Only two states can blend: entering a third in mid-blend drops the oldest and starts from
    // the current one at full weight.
    previous_ = current_;
    current_ = {state, 0.0f};
    // With no state to leave there is nothing to blend from, so the new one starts at full weight.
    // This also means previous_.state isn't negative while blendLeft_ is above 0, and advance uses
    // it as an index then.
    blendTime_ = blendLeft_ = (previous_.state >= 0 ? blend : 0.0f);
    fresh_ = true;
}

// All conditions must hold, so an empty list passes; an unknown parameter fails the transition
// without a warning. Equals and NotEqual compare floats exactly.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        const float* p = param(c.parameter);
        if (!p) return false;
        switch (c.mode) {
            case AnimatorConditionMode::If: if (*p == 0.0f) return false; break;
            case AnimatorConditionMode::IfNot: if (*p != 0.0f) return false; break;
            case AnimatorConditionMode::Greater: if (!(*p > c.threshold)) return false; break;
            case AnimatorConditionMode::Less: if (!(*p < c.threshold)) return false; break;
            case AnimatorConditionMode::Equals: if (*p != c.threshold) return false; break;
            case AnimatorConditionMode::NotEqual: if (*p == c.threshold) return false; break;
        }
    }
    return true;
}

void Animator::advance(float dt) {
    init();
    if (current_.state < 0) return;
    const auto& states = controller.states;
    auto stateSpeed = [&](int i) { return states[i].speed * speed; };
    const bool fresh = fresh_;
    fresh_ = false;
    float from = current_.time;
    if (!fresh) {
        current_.time += dt * stateSpeed(current_.state);
        if (blendLeft_ > 0.0f) {
            previous_.time += dt * stateSpeed(previous_.state);
            // Counts plain dt, so neither the state's speed nor the animator's changes how long a
            // blend takes.
            blendLeft_ = std::max(0.0f, blendLeft_ - dt);
        }
    }
    // Kept before the transitions are tested, since enter overwrites current_ and the events at
    // the end need the state and the range just played.
    int fromState = current_.state;
    float to = current_.time;

    // "Any" transitions first, then the current state's.
    for (int pass = 0; pass < 2; ++pass) {
        bool fired = false;
        for (auto& t : controller.transitions) {
            bool any = t.from == "Any";
            // The first pass takes only Any transitions, the second only the current state's.
            // Within a pass the list order decides.
            if (pass == 0 ? !any : (any || t.from != states[current_.state].name)) continue;
            int dest = findState(t.to);
            // Without the self test, an Any transition whose condition stays true could restart
            // its own state at each advance.
            if (dest < 0 || (any && dest == current_.state && !t.canTransitionToSelf)) continue;
            if (t.hasExitTime) {
                const AnimatorStateDef& s = states[current_.state];
                float len = s.clip ? s.clip->duration() : 0.0f;
                // Time isn't wrapped, so with a 2 s clip an exitTime of 0.75 passes from 1.5 s on,
                // and a looping state stays past it in later rounds. A state without a clip counts
                // as finished, at 1.
                float norm = len > 0.0f ? current_.time / len : 1.0f;
                if (norm + 1e-5f < t.exitTime) continue;
            }
            if (!conditionsHold(t)) continue;
            // Only the transition taken lowers its triggers; those tested by transitions that
            // failed stay raised for a later frame.
            for (auto& c : t.conditions) {
                auto type = types_.find(c.parameter);
                if (type != types_.end() && type->second == AnimatorParameterType::Trigger) params_[c.parameter] = 0.0f;
            }
            enter(dest, t.duration);
            // Left set, it would hold the state at time 0 for a second frame.
            fresh_ = false;  // sampled at its time 0 below, this frame
            fired = true;
            break;
        }
        // Keeps the second pass from testing the new state's transitions in the same frame.
        if (fired) break;
    }

    Pose pose;
    auto addState = [&](const Running& r, float weight) {
        if (r.state < 0 || weight <= 0.0f) return;
        const AnimatorStateDef& s = states[r.state];
        if (!s.clip) return;
        WrapMode m = s.loop ? WrapMode::Loop : WrapMode::ClampForever;
        pose.addClip(gameObject(), *s.clip.get(), wrapTime(r.time, s.clip->duration(), m), weight);
    };
    // The old state's share: 0.3 s left of 0.4 s gives 0.75, and 0.25 for the new one. In the
    // frame a blend starts it is 1, so the new state adds nothing yet.
    float w = blendTime_ > 0.0f ? blendLeft_ / blendTime_ : 0.0f;
    addState(previous_, blendLeft_ > 0.0f ? w : 0.0f);
    addState(current_, blendLeft_ > 0.0f ? 1.0f - w : 1.0f);
    // Covers that first frame when the old state has no clip, which would otherwise leave nothing
    // to show.
    if (blendLeft_ > 0.0f && pose.empty()) addState(current_, 1.0f);
    pose.apply();

    const AnimatorStateDef& played = states[fromState];
    if (played.clip)
        fireClipEvents(gameObject(), *played.clip.get(), from, to, fresh, played.loop ? WrapMode::Loop : WrapMode::ClampForever);
    // The clip of a state entered above gets an empty range at 0, marked fresh, because it starts
    // at time 0 and hasn't moved yet.
    if (fromState != current_.state && states[current_.state].clip)
        fireClipEvents(gameObject(), *states[current_.state].clip.get(), 0.0f, 0.0f, true,
                       states[current_.state].loop ? WrapMode::Loop : WrapMode::ClampForever);
}

}  // namespace dusk
