/*
 * Opens scenes for the menu, either directly or in the background behind a loading panel.
 * LoadLevelAsync and NewGameAsync share beginLoad, which swaps the panels, stores the LoadGame
 * flag and starts the LoadAsynchronously coroutine. The coroutine holds the scene back, reports
 * progress once a frame and lets the scene in at 0.9. LoadScene goes straight to the scene manager
 * and touches none of this.
 */
#include "src/menu/scene_loader.h"

#include "engine/platform/preference_store.h"
#include "engine/platform/scene_manager.h"
#include "src/menu/level_flow.h"

#include <algorithm>
#include <cmath>

using namespace dusk;

void loaderClass::reflect(Reflector<loaderClass>& r) {
    r.field("LevelWallpaper", &loaderClass::LevelWallpaper);
    r.field("SceneName", &loaderClass::SceneName);
}

void SceneLoader::reflect(Reflector<SceneLoader>& r) {
    using S = SceneLoader;
    r.field("sceneWallapaper", &S::sceneWallapaper);
    r.field("MenuUI", &S::MenuUI);
    r.field("LoadUI", &S::LoadUI);
    r.field("CircleLoad", &S::CircleLoad);
    r.field("WallpaperImage", &S::WallpaperImage);
    r.field("sceneName", &S::sceneName);
    r.field("LoadingPriority", &S::LoadingPriority);
    r.field("progressBar", &S::progressBar);
    r.field("progressText", &S::progressText);
    r.method("LoadScene", &S::LoadScene);
    r.method("QuitApplication", &S::QuitApplication);
    r.method("LoadLevelAsync", &S::LoadLevelAsync);
    r.method("NewGameAsync", &S::NewGameAsync);
}

void SceneLoader::start() {
    stopAllCoroutines();
    // The enumerator's own number is passed on, so High arrives as 3.
    engine().system<SceneManager>().backgroundLoadingPriority = static_cast<int>(LoadingPriority);
}

void SceneLoader::LoadScene(const std::string& scene) { engine().system<SceneManager>().LoadScene(scene); }

void SceneLoader::QuitApplication() { engine().requestQuit(); }

// Stores 1 under LoadGame where NewGameAsync stores 0; apart from the log line the two run alike.
void SceneLoader::LoadLevelAsync(const std::string& scene) { beginLoad(scene, "Set Load", 1); }

void SceneLoader::NewGameAsync(const std::string& scene) { beginLoad(scene, "Set New Game", 0); }

void SceneLoader::beginLoad(const std::string& scene, const char* logLine, int loadGame) {
    if (CircleLoad) CircleLoad->play();
    if (MenuUI) MenuUI->setActive(false);
    if (LoadUI) LoadUI->setActive(true);
    if (sceneName) sceneName->text = scene;
    // The last matching entry wins; no match keeps the picture the panel has.
    for (const loaderClass& w : sceneWallapaper)
        if (w.SceneName == scene && WallpaperImage) WallpaperImage->sprite = w.LevelWallpaper;
    // Clears what an earlier load may have left on the bar before the coroutine's first report.
    showProgress(0.0f);
    Debug::Log(logLine);
    engine().system<PreferenceStore>().SetInt("LoadGame", loadGame);
    startCoroutine(LoadAsynchronously(scene));
}

void SceneLoader::showProgress(float progress) {
    if (progressBar) progressBar->fillAmount = std::clamp(progress, 0.0f, 1.0f);
    // Rounded to the nearest whole number, so 0.456 reads "46". Only the bar is clamped, not this
    // text.
    if (progressText) progressText->text = std::to_string(static_cast<int>(std::lround(progress * 100.0f)));
}

// The name is taken by value so that the coroutine owns its copy; a reference could outlive the
// caller's string.
Routine SceneLoader::LoadAsynchronously(std::string scene) {
    Debug::Log("Load Phase 1");
    Debug::Log("Load Phase 2");
    operation_ = engine().system<SceneManager>().LoadSceneAsync(scene);
    if (!operation_) co_return;  // the scene manager has said why
    // Set before progress is first looked at, so the scene waits at 0.9 until the loop releases
    // it.
    operation_->allowSceneActivation = false;
    engine().system<LevelFlow>().introPending = true;
    for (;;) {
        showProgress(operation_->progress());
        if (operation_->isDone()) {
            // A level that does not load leaves the menu where it was, with its fault logged.
            if (operation_->progress() < 1.0f) {
                // Lowered again so that a scene opened later does not inherit the intro meant for
                // the failed one.
                engine().system<LevelFlow>().introPending = false;
                if (LoadUI) LoadUI->setActive(false);
                if (MenuUI) MenuUI->setActive(true);
            }
            co_return;
        }
        // 0.9 is where a load waits for activation.
        if (operation_->progress() == 0.9f) {
            // The coroutine ends with this release, so the last figure shown on this path is 90.
            operation_->allowSceneActivation = true;
            co_return;
        }
        co_await NextFrame();
    }
}
