#pragma once
// A looping heart animation whose speed is a tunable (a level or an animation sets it).
#include "engine/core/core.h"

#include <string>

class HeartBeat : public dusk::Component {
    DUSK_COMPONENT(HeartBeat)
public:
    dusk::Ref<dusk::GameObject> m_animation;
    std::string heartAnimation;
    float beatSpeed = 1.0f;

    void onEnable() override;
    void start() override;
    void update() override;

private:
    void Play();
};
