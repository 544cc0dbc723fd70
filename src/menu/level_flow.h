#pragma once
// What the menu and the level exits hand to the next level: whether it was entered through
// the game's own flow (new game, continue, an exit), so its opening cut-scene plays. A level
// opened directly (`--level house`, a test) starts in play.
#include "engine/core/engine.h"

class LevelFlow : public dusk::EngineSystem {
public:
    explicit LevelFlow(dusk::Engine&) {}
    bool introPending = false;
    // True once, for the level that the flow loaded.
    bool takeIntro() { return std::exchange(introPending, false); }
};
