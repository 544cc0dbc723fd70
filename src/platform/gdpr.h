#pragma once
// The consent panel: it comes back at every start until the player accepts personalised
// advertisements (an unanswered question and "no" are both 0).
#include "engine/core/core.h"

class Gdpr : public dusk::Component {
    DUSK_COMPONENT(Gdpr)
public:
    dusk::Ref<dusk::GameObject> gdprpanel;

    void start() override;
    void Personalizedads();
    void Nonpersonalizedads();
};
