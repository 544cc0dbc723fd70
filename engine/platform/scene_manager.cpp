/*
 * Finds a scene by name, index or path, prepares what will make it, and then swaps it in for the
 * current one. Preparing comes before unloading, so a scene that cannot be prepared leaves the
 * running one untouched. loadNow does both steps at once, while the other loads queue an operation
 * that endFrame carries forward, one at a time and oldest first.
 */
#include "engine/platform/scene_manager.h"

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/json_fault.h"

#include <nlohmann/json.hpp>

namespace dusk {

namespace {
// Progress a background load gains per frame once its scene has been read, so a loading
// screen shows its bar filling (and runs repeat frame for frame).
constexpr float kProgressPerFrame = 0.15f;
// Both the ceiling of the filling bar and the mark from which endFrame may activate a scene.
constexpr float kHeldProgress = 0.9f;
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

void SceneManager::setBuildList(std::vector<SceneEntry> entries) {
    // The position overrides whatever index the caller filled in, so byIndex can use an index
    // directly as a subscript.
    for (size_t i = 0; i < entries.size(); ++i) entries[i].index = static_cast<int>(i);
    scenes_ = std::move(entries);
}

void SceneManager::loadBuildList(const std::filesystem::path& file) {
    auto text = files::readText(file);
    if (!text) throw std::runtime_error(file.string() + ": cannot read the scene list");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        auto fault = findJsonFault(*text);
        if (!fault) throw std::runtime_error(file.string() + ": " + plainJsonMessage(e.what()));
        throw std::runtime_error(file.string() + ":" + std::to_string(fault->line) + ":" +
                                 std::to_string(fault->column) + ": " + fault->message);
    }
    if (!j.is_array()) throw std::runtime_error(file.string() + ": expected a list of scenes");
    // Entries gather in a local list, so a throw on a bad one leaves the previous build list in
    // force.
    std::vector<SceneEntry> list;
    for (size_t i = 0; i < j.size(); ++i) {
        auto& s = j[i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            (s.contains("file") && !s["file"].is_string()))
            throw std::runtime_error(file.string() + ": scene " + std::to_string(i) +
                                     ": expected {\"name\": text, \"file\": text}");
        SceneEntry e;
        e.name = s["name"].get<std::string>();
        // Paths are relative to the list's own folder: "levels/x.json" in content/scenes.json
        // becomes content/levels/x.json. Without "file" the path stays empty, and the scene then
        // needs a builder of the same name.
        if (s.contains("file")) e.file = file.parent_path() / s["file"].get<std::string>();
        list.push_back(std::move(e));
    }
    setBuildList(std::move(list));
}

// The first entry wins when names repeat. The pointer refers into scenes_, so it holds only until
// the build list is replaced.
const SceneEntry* SceneManager::byName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneEntry* SceneManager::byIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
    return &scenes_[index];
}

void SceneManager::registerBuilder(std::string name, std::function<void(Engine&)> build) {
    // Registering a name again replaces its builder, but an operation already prepared keeps the
    // copy it took.
    for (auto& [n, b] : builders_)
        if (n == name) {
            b = std::move(build);
            return;
        }
    builders_.emplace_back(std::move(name), std::move(build));
}

// Looks in the build list first, then among the builders, then on disk. A scene found outside the
// build list keeps index -1, and one found on disk is named after its file, so "levels/x.json"
// becomes "x". The result is a copy, so a queued load does not depend on the build list staying as
// it was.
std::optional<SceneEntry> SceneManager::resolve(std::string_view nameOrFile) const {
    if (auto* e = byName(nameOrFile)) return *e;
    for (auto& [n, b] : builders_)
        if (n == nameOrFile) return SceneEntry{-1, n, {}};
    if (files::exists(std::filesystem::path(nameOrFile))) {
        SceneEntry e;
        e.file = std::filesystem::path(nameOrFile);
        e.name = e.file.stem().string();
        return e;
    }
    return std::nullopt;
}

std::function<void(Engine&)> SceneManager::prepare(const SceneEntry& e) {
    for (auto& [n, b] : builders_)
        if (n == e.name && e.file.empty()) return b;
    if (e.file.empty()) {
        for (auto& [n, b] : builders_)
            if (n == e.name) return b;
        throw std::runtime_error("scene '" + e.name + "' has no file and no builder");
    }
    // An entry with a file is always read from it, even if a builder shares its name.
    if (!filePreparer_) throw std::runtime_error("no level reader is installed to read " + e.file.string());
    return filePreparer_(e);
}

void SceneManager::activate(const SceneEntry& e, const std::function<void(Engine&)>& make) {
    engine_.unloadScene();
    // Name and index change before the scene is made, so code that runs during the making already
    // sees the new scene as active. The loaded hooks run last, once its contents exist.
    activeName_ = e.name;
    activeIndex_ = e.index;
    make(engine_);
    for (auto& h : loadedHooks_) h(e);
}

bool SceneManager::loadNow(std::string_view nameOrFile) {
    auto e = resolve(nameOrFile);
    if (!e) {
        Log::instance().error("Scene '" + std::string(nameOrFile) +
                              "' couldn't be loaded because it is not in the build list and is no level file");
        return false;
    }
    try {
        auto make = prepare(*e);
        activate(*e, make);
        return true;
    } catch (const std::exception& ex) {
        Log::instance().error(ex.what());
        return false;
    }
}

void SceneManager::LoadScene(std::string_view name) {
    auto op = LoadSceneAsync(name);
    // Starting at the held mark skips the gradual filling, so the first endFrame that finds this
    // operation at the front both prepares and activates it. Requests queued earlier still go
    // first.
    if (op) op->progress_ = kHeldProgress;  // loads at the end of this very frame
}

void SceneManager::LoadScene(int index) {
    auto op = LoadSceneAsync(index);
    if (op) op->progress_ = kHeldProgress;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto e = resolve(name);
    if (!e) {
        Log::instance().error("Scene '" + std::string(name) +
                              "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->entry_ = *e;
    // The queue shares ownership, so the load goes on even if the caller drops the returned
    // handle.
    pending_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto* e = byIndex(index);
    if (!e) {
        Log::instance().error("Scene with build index " + std::to_string(index) +
                              " couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    return LoadSceneAsync(e->name);
}

void SceneManager::endFrame() {
    if (pending_.empty()) return;
    // One scene change per frame, oldest request first.
    auto op = pending_.front();
    // Preparation runs once, on the first frame the operation is at the front, and its result is
    // kept while the bar fills or activation is held.
    if (!op->prepared_) {
        try {
            op->activate_ = prepare(op->entry_);
            op->prepared_ = true;
        } catch (const std::exception& ex) {
            Log::instance().error(ex.what());
            op->failed_ = true;
            // A failed load also counts as done, so a caller waiting on isDone() is released; the
            // current scene stays and the next request gets its turn next frame.
            op->done_ = true;
            pending_.erase(pending_.begin());
            return;
        }
    }
    // From 0, six calls raise progress by 0.15 each to 0.9, and the seventh may activate the
    // scene.
    if (op->progress_ < kHeldProgress) {
        op->progress_ = std::min(kHeldProgress, op->progress_ + kProgressPerFrame);
        return;
    }
    // A held operation stays at the front, so later requests wait behind it until activation is
    // allowed.
    if (!op->allowSceneActivation) return;
    // Taken off the queue before activating, so loads requested while the scene is being made
    // queue up normally; the local pointer keeps the operation alive until the end.
    pending_.erase(pending_.begin());
    activate(op->entry_, op->activate_);
    op->progress_ = 1.0f;
    op->done_ = true;
}

}  // namespace dusk
