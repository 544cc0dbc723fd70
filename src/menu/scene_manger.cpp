/*
 * Takes a level from its opening cut-scene into play, with start_ marking which side of that
 * change it is on. start() hides everything, then either calls beginPlay() at once or plays the
 * cut-scene, and update() waits for the cut-scene's clock to reach kIntroSeconds. SkipIntro only
 * moves that clock, leaving the change itself to update().
 */
#include "src/menu/scene_manger.h"

#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "src/menu/level_flow.h"

#include <stdexcept>

using namespace dusk;

void SceneManger::reflect(Reflector<SceneManger>& r) {
    using S = SceneManger;
    r.field("playableDirector", &S::playableDirector);
    r.field("timelineobject", &S::timelineobject);
    r.field("sceneobject", &S::sceneobject);
    r.field("Player", &S::Player);
    r.field("enemy", &S::enemy);
    r.field("ui", &S::ui);
    // The member has an underscore because start() is a method; its reflected name has none.
    r.field("start", &S::start_);
    r.field("skipKey", &S::skipKey);
    r.field("introWhenOpenedDirectly", &S::introWhenOpenedDirectly);
    r.method("StartTimeline", &S::StartTimeline);
    r.method("SkipIntro", &S::SkipIntro);
}

namespace {
void show(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void SceneManger::start() {
    // Every monster is hidden on both paths, so beginPlay() need only show the chosen one.
    for (auto& e : enemy) show(e, false);
    show(Player, false);
    show(ui, false);
    for (auto& o : sceneobject) show(o, false);
    // takeIntro() stands first so that it runs whatever the flag says; with the operands swapped,
    // a true flag would skip the call.
    bool intro = engine().system<LevelFlow>().takeIntro() || introWhenOpenedDirectly;
    if (!intro) {
        beginPlay();
        return;
    }
    show(timelineobject, true);
    StartTimeline();
}

void SceneManger::StartTimeline() {
    if (playableDirector) playableDirector->play();
}

void SceneManger::SkipIntro() {
    if (start_ || !playableDirector) return;
    // Only ever jumps forward: a cut-scene already at 30 seconds or beyond is left alone.
    if (playableDirector->time() < kIntroSeconds) playableDirector->setTime(kIntroSeconds);
}

void SceneManger::update() {
    if (start_) return;
    if (skipKey != KeyCode::None && engine().input().getKeyDown(skipKey)) SkipIntro();
    if (playableDirector && playableDirector->time() >= kIntroSeconds) beginPlay();
}

void SceneManger::beginPlay() {
    // Set first: a stored choice with no monster stops this step for good, not every frame.
    start_ = true;
    show(Player, true);
    show(ui, true);
    for (auto& o : sceneobject) show(o, true);
    show(timelineobject, false);
    // With nothing stored the index is 0, the first monster. A level with four accepts 0 to 3, and
    // 4 throws.
    int chosen = engine().system<PreferenceStore>().GetInt("chacater", 0);
    if (chosen < 0 || chosen >= static_cast<int>(enemy.size()))
        throw std::out_of_range("SceneManger: no monster for the chosen index " + std::to_string(chosen) + " (the level has " +
                                std::to_string(enemy.size()) + ")");
    show(enemy[static_cast<size_t>(chosen)], true);
}
