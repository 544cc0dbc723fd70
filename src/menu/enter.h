#pragma once
// A level's exit: the player walking in records the level reached and loads the next
// scene through the level's loader.
#include "engine/core/core.h"
#include "src/menu/level_loader.h"

class Enter : public dusk::Component {
    DUSK_COMPONENT(Enter)
public:
    int sceneValue = 0;  // build index of the scene to load
    int levelValue = 0;  // the level reached by passing here
    int level = 0;
    dusk::Ref<LevelLoader> levelLoader;

    void start() override;
    void onTriggerEnter(dusk::Collider& other) override;
    // The same as walking in (level events, the command line).
    void Pass();

private:
    bool passed_ = false;
};
