#pragma once
// Lets a clip's event reach another object: the event calls SendEvent here, and the
// message goes to whatever answers it over there (a door told to slam by the monster's clip).
#include "engine/core/core.h"

#include <string>

class AnimationEvent : public dusk::Component {
    DUSK_COMPONENT(AnimationEvent)
public:
    dusk::Ref<dusk::GameObject> EventObject;
    std::string eventToSend;

    void SendEvent();
};
