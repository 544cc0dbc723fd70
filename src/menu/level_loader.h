#pragma once
// Loads the next level from inside a level, with a progress read-out on its loading
// screen, and records the level reached.
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <memory>

namespace dusk {
class AsyncOperation;
}

class LevelLoader : public dusk::Component {
    DUSK_COMPONENT(LevelLoader)
public:
    int level = 0;
    dusk::Ref<dusk::GameObject> loadingScreen;
    dusk::Ref<dusk::Text> slider;  // the read-out, "45"
    int levelValue = 0;
    // A bar beside the read-out, filled from the same progress.
    dusk::Ref<dusk::Image> progressBar;

    void start() override;
    void LoadLevel(int sceneIndex);

    const std::shared_ptr<dusk::AsyncOperation>& operation() const { return operation_; }

private:
    dusk::Routine LoadAsynchronously(int sceneIndex);
    std::shared_ptr<dusk::AsyncOperation> operation_;
};
