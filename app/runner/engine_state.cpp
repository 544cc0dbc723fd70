#include "app/runner/engine_state.h"

#include "engine/platform/preference_store.h"
#include "engine/platform/scene_manager.h"

#include <vector>

namespace dusk {

namespace {
std::vector<std::pair<std::string, EngineStateSection>>& sections() {
    static std::vector<std::pair<std::string, EngineStateSection>> s;
    return s;
}

const char* lockName(CursorLockMode m) {
    switch (m) {
        case CursorLockMode::Locked: return "Locked";
        case CursorLockMode::Confined: return "Confined";
        case CursorLockMode::None: break;
    }
    return "None";
}
}  // namespace

void addEngineStateSection(std::string name, EngineStateSection section) {
    for (auto& [n, s] : sections())
        if (n == name) {
            s = std::move(section);
            return;
        }
    sections().emplace_back(std::move(name), std::move(section));
}

void addBuiltInEngineStateSections() {
    addEngineStateSection("cursor", [](Engine& e) -> Value {
        ValueMap m;
        m.emplace_back("lockState", lockName(e.input().cursorLockState()));
        m.emplace_back("visible", e.input().cursorVisible());
        return m;
    });
    addEngineStateSection("time", [](Engine& e) -> Value {
        ValueMap m;
        m.emplace_back("frame", static_cast<std::int64_t>(e.time().frameCount()));
        m.emplace_back("time", e.time().time());
        m.emplace_back("timeScale", e.time().timeScale());
        m.emplace_back("fixedDeltaTime", e.time().fixedDeltaTime());
        return m;
    });
    addEngineStateSection("scene", [](Engine& e) -> Value {
        ValueMap m;
        auto& scenes = e.system<SceneManager>();
        m.emplace_back("name", scenes.activeSceneName());
        m.emplace_back("index", scenes.activeSceneIndex());
        m.emplace_back("objects", static_cast<std::int64_t>(e.objectCount()));
        return m;
    });
    addEngineStateSection("prefs", [](Engine& e) -> Value {
        ValueMap m;
        for (auto& [k, v] : e.system<PreferenceStore>().entries())
            std::visit([&](auto& x) { m.emplace_back(k, Value(x)); }, v);
        return m;
    });
    // Listener volume, screen and quality settings: their modules add sections here.
}

ValueMap engineState(Engine& engine) {
    ValueMap out;
    for (auto& [name, section] : sections()) out.emplace_back(name, section(engine));
    return out;
}

}  // namespace dusk
