#pragma once
// Plays one named clip, once per level, with the wrap the level asks for: bound to a
// level event or to another clip's event to chain scripted moments.
#include "engine/anim/animation.h"
#include "engine/core/core.h"

#include <string>

class AnimationPlayEvent : public dusk::Component {
    DUSK_COMPONENT(AnimationPlayEvent)
public:
    enum class wrapModes { Default, Once, Loop, PingPong, ClampForever };

    dusk::Ref<dusk::Animation> m_animation;
    std::string animationName;
    wrapModes wrapMode = wrapModes::Default;
    bool isPlayed = false;

    void PlayAnimation();
};

DUSK_ENUM(AnimationPlayEvent::wrapModes, {"Default", AnimationPlayEvent::wrapModes::Default},
          {"Once", AnimationPlayEvent::wrapModes::Once}, {"Loop", AnimationPlayEvent::wrapModes::Loop},
          {"PingPong", AnimationPlayEvent::wrapModes::PingPong},
          {"ClampForever", AnimationPlayEvent::wrapModes::ClampForever})
