#pragma once
// The menu's loading screen: a button names a scene, the menu panel gives way to the
// loading panel (its picture, the scene's name, a spinner and a bar that follows the
// background load), and the scene becomes active once it is ready.
#include "engine/anim/animation.h"
#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <memory>
#include <string>
#include <vector>

namespace dusk {
class AsyncOperation;
}

struct loaderClass {
    DUSK_STRUCT(loaderClass)
    dusk::AssetRef<dusk::Sprite> LevelWallpaper;
    std::string SceneName;
};

enum class priority { Low = 0, BelowNormal = 1, Normal = 2, High = 3 };

class SceneLoader : public dusk::Component {
    DUSK_COMPONENT(SceneLoader)
public:
    std::vector<loaderClass> sceneWallapaper;
    dusk::Ref<dusk::GameObject> MenuUI;
    dusk::Ref<dusk::GameObject> LoadUI;
    dusk::Ref<dusk::Animation> CircleLoad;
    dusk::Ref<dusk::Image> WallpaperImage;
    dusk::Ref<dusk::Text> sceneName;
    priority LoadingPriority = priority::High;
    // The bar and its read-out ("45"): filled from the load's progress each frame.
    dusk::Ref<dusk::Image> progressBar;
    dusk::Ref<dusk::Text> progressText;

    void start() override;

    void LoadScene(const std::string& scene);
    void QuitApplication();
    void LoadLevelAsync(const std::string& scene);
    void NewGameAsync(const std::string& scene);

    // The load in progress (null before any).
    const std::shared_ptr<dusk::AsyncOperation>& operation() const { return operation_; }

private:
    void beginLoad(const std::string& scene, const char* logLine, int loadGame);
    dusk::Routine LoadAsynchronously(std::string scene);
    void showProgress(float progress);

    std::shared_ptr<dusk::AsyncOperation> operation_;
};

DUSK_ENUM(priority, {"Low", priority::Low}, {"BelowNormal", priority::BelowNormal}, {"Normal", priority::Normal},
          {"High", priority::High})
