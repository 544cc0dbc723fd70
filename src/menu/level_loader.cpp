/*
 * Raises the stored level if needed, then loads a scene in a coroutine that refreshes the read-out
 * and bar once a frame until the operation is done. The operation is kept as a member so that
 * callers can follow the load through operation().
 */
#include "src/menu/level_loader.h"

#include "engine/platform/preference_store.h"
#include "engine/platform/scene_manager.h"
#include "src/menu/level_flow.h"

#include <algorithm>
#include <sstream>

using namespace dusk;

void LevelLoader::reflect(Reflector<LevelLoader>& r) {
    using S = LevelLoader;
    r.field("level", &S::level);
    r.field("loadingScreen", &S::loadingScreen);
    r.field("slider", &S::slider);
    r.field("levelValue", &S::levelValue);
    r.field("progressBar", &S::progressBar);
    r.method("LoadLevel", &S::LoadLevel);
}

void LevelLoader::start() { level = engine().system<PreferenceStore>().GetInt("level", 0); }

void LevelLoader::LoadLevel(int sceneIndex) {
    // An exit may have raised the stored level since this loader started; comparing with
    // the stale value would bring it back down.
    level = std::max(level, engine().system<PreferenceStore>().GetInt("level", 0));
    // With 2 stored and levelValue 3, 3 is written; with 5 stored, nothing is.
    if (level < levelValue) {
        engine().system<PreferenceStore>().SetInt("level", levelValue);
        level = levelValue;
    }
    startCoroutine(LoadAsynchronously(sceneIndex));
}

namespace {
// The general number format: 45, 90, 13.5 — no trailing zeros, no percent sign.
std::string general(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

Routine LevelLoader::LoadAsynchronously(int sceneIndex) {
    operation_ = engine().system<SceneManager>().LoadSceneAsync(sceneIndex);
    // No operation means no load: the intro flag and the loading screen stay untouched.
    if (!operation_) co_return;
    engine().system<LevelFlow>().introPending = true;
    if (loadingScreen) loadingScreen->setActive(true);
    while (!operation_->isDone()) {
        float progress = operation_->progress();
        // A progress of 0.45 shows as 45; the bar takes the fraction itself.
        if (slider) slider->text = general(progress * 100.0f);
        if (progressBar) progressBar->fillAmount = std::clamp(progress, 0.0f, 1.0f);
        Debug::Log(general(progress));
        // Gives the frame back; without it the loop would block the engine.
        co_await NextFrame();
    }
}
