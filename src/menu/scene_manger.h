#pragma once
// A level's opening: while its cut-scene plays, the player, the HUD, the level's own
// objects and every monster are hidden; after 30 seconds of cut-scene time the level
// comes into play with the monster chosen in the menu.
#include "engine/anim/cutscene_player.h"
#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"

#include <vector>

class SceneManger : public dusk::Component {
    DUSK_COMPONENT(SceneManger)
public:
    static constexpr double kIntroSeconds = 30.0;

    dusk::Ref<dusk::CutscenePlayer> playableDirector;
    dusk::Ref<dusk::GameObject> timelineobject;
    std::vector<dusk::Ref<dusk::GameObject>> sceneobject;
    dusk::Ref<dusk::GameObject> Player;
    std::vector<dusk::Ref<dusk::GameObject>> enemy;  // one per menu index
    dusk::Ref<dusk::GameObject> ui;
    bool start_ = false;
    // Jumps the cut-scene to the moment play begins (None: no skipping).
    dusk::KeyCode skipKey = dusk::KeyCode::Space;
    // A level opened on its own (not from the menu or an exit) starts in play.
    bool introWhenOpenedDirectly = false;

    void start() override;
    void update() override;

    void StartTimeline();
    void SkipIntro();

private:
    void beginPlay();
};
