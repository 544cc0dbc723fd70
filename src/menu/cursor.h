#pragma once
// Menus are worked with a free, visible pointer.
#include "engine/core/core.h"

class cursor : public dusk::Component {
    DUSK_COMPONENT(cursor)
public:
    void start() override;
};
