#pragma once
// The menu's opening moment: the monster on show and its button appear once the game has
// run for a while, and the camera that watched the empty stage goes.
#include "engine/core/core.h"

class ManagerTime : public dusk::Component {
    DUSK_COMPONENT(ManagerTime)
public:
    float timefinish = 0.0f;
    dusk::Ref<dusk::GameObject> player, button, Ui, camera;
    float time = 0.0f;
    bool test = false;

    void start() override;
    void update() override;
};
