#pragma once
// Scenes: the build list (index ↔ name ↔ file), loading by name or index at the end of the
// frame, background loading with progress and held activation, and the active scene's name.
// What a scene holds is made by a scene loader: the level-file reader, or a builder
// registered in code.
#include "engine/core/engine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

struct SceneEntry {
    int index = -1;
    std::string name;
    std::filesystem::path file;  // empty for scenes built in code
};

// A background load. Progress climbs while the scene is read and stops at 0.9 while
// activation is held; once allowed, the scene becomes active at the end of a frame and
// progress is 1.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const SceneEntry& scene() const { return entry_; }

private:
    friend class SceneManager;
    SceneEntry entry_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool prepared_ = false;
    bool failed_ = false;
    std::function<void(Engine&)> activate_;
};

class SceneManager : public EngineSystem {
public:
    // Reads the scene's file (or whatever it is built from) and returns what makes it in
    // the engine. Throws with a readable message when the scene is bad; nothing is changed
    // then.
    using Preparer = std::function<std::function<void(Engine&)>(const SceneEntry&)>;

    explicit SceneManager(Engine& engine);

    // ---- the build list
    void setBuildList(std::vector<SceneEntry> entries);
    // Reads content/scenes.json: [{"name": "...", "file": "levels/x.json"}, ...] (index =
    // position). Throws with the file and position on a bad file.
    void loadBuildList(const std::filesystem::path& file);
    const std::vector<SceneEntry>& buildList() const { return scenes_; }
    const SceneEntry* byName(std::string_view name) const;
    const SceneEntry* byIndex(int index) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }

    // ---- loaders
    void setFilePreparer(Preparer p) { filePreparer_ = std::move(p); }
    // A scene made in code (tests, the sandbox before level files existed).
    void registerBuilder(std::string name, std::function<void(Engine&)> build);

    // ---- loading
    // At the end of this frame: unload the current scene and make the named one.
    // Unknown names and indices log an error and change nothing.
    void LoadScene(std::string_view name);
    void LoadScene(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    // Now: for start-up and tools. Returns false (and logs) when the scene is bad.
    bool loadNow(std::string_view nameOrFile);

    // The menus set how eagerly background loads run (0 low … 3 high). Loads here run at
    // one pace; the value is kept for platforms whose loader has priorities.
    int backgroundLoadingPriority = 2;

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }

    void endFrame() override;
    // A new scene became active (after its objects awoke). Systems such as path finding
    // hook in here.
    void onSceneLoaded(std::function<void(const SceneEntry&)> f) { loadedHooks_.push_back(std::move(f)); }

private:
    std::optional<SceneEntry> resolve(std::string_view nameOrFile) const;
    std::function<void(Engine&)> prepare(const SceneEntry& e);
    void activate(const SceneEntry& e, const std::function<void(Engine&)>& make);

    Engine& engine_;
    std::vector<SceneEntry> scenes_;
    std::vector<std::pair<std::string, std::function<void(Engine&)>>> builders_;
    Preparer filePreparer_;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::vector<std::function<void(const SceneEntry&)>> loadedHooks_;
};

}  // namespace dusk
