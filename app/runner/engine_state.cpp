/*
 * Collects the engine's state for a dump as named sections, each a callback that reads one part
 * and returns a Value. Registration fills one process-wide list; engineState later walks it and
 * runs each callback on the engine it is given, so nothing is cached between dumps. The built-in
 * sections go through withSystem for systems that a run may not have made.
 */
#include "app/runner/engine_state.h"

#include "engine/platform/language.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/rumble.h"
#include "engine/platform/screen.h"
#include "engine/platform/scene_manager.h"

#include <vector>

#include "engine/audio/audio_system.h"

namespace dusk {

namespace {
// A function-local static is made on first use, so sections can be added even while other files'
// globals are being set up. A vector keeps the order of adding, which is also the printed order.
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
    // None and a value outside the enum both end here; with no default case, compilers can warn
    // about a new enumerator.
    return "None";
}
// Reads a system as the run has it; one the run has not made yet is read from a fresh one
// made aside, since a dump that made it would change the run it inspects.
template <class S, class F>
void withSystem(Engine& e, F&& read) {
    if (S* s = e.findSystem<S>()) {
        read(*s);
        return;
    }
    // fresh is gone when this returns, so read must copy out what it wants and keep no reference
    // to the system.
    S fresh(e);
    read(fresh);
}
}  // namespace

void addEngineStateSection(std::string name, EngineStateSection section) {
    // A replaced section keeps its place in the list. Each run adds the built-in ones again, and
    // this search keeps them from piling up.
    for (auto& [n, s] : sections())
        if (n == name) {
            s = std::move(section);
            return;
        }
    sections().emplace_back(std::move(name), std::move(section));
}

// Called at the start of a run, so a section added earlier under one of these names gives way to
// the built-in one.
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
        withSystem<SceneManager>(e, [&](SceneManager& scenes) {
            m.emplace_back("name", scenes.activeSceneName());
            m.emplace_back("index", scenes.activeSceneIndex());
        });
        m.emplace_back("objects", static_cast<std::int64_t>(e.objectCount()));
        return m;
    });
    addEngineStateSection("prefs", [](Engine& e) -> Value {
        ValueMap m;
        withSystem<PreferenceStore>(e, [&](PreferenceStore& prefs) {
            // A preference holds one of several types; visit wraps whichever it is as a Value
            // under the preference's own key.
            for (auto& [k, v] : prefs.entries()) std::visit([&](auto& x) { m.emplace_back(k, Value(x)); }, v);
        });
        return m;
    });
    addEngineStateSection("listener", [](Engine& e) -> Value {
        ValueMap m;
        withSystem<AudioSystem>(e, [&](AudioSystem& audio) {
            m.emplace_back("volume", audio.volume());
            ValueMap groups;
            for (SoundGroup g : kSoundGroups) groups.emplace_back(soundGroupName(g), audio.groupVolume(g));
            m.emplace_back("groups", std::move(groups));
        });
        return m;
    });
    addEngineStateSection("screen", [](Engine& e) -> Value {
        ValueMap m;
        withSystem<Screen>(e, [&](Screen& s) {
            m.emplace_back("width", s.width());
            m.emplace_back("height", s.height());
            m.emplace_back("fullScreen", s.fullScreen());
            m.emplace_back("touchScreen", s.touchScreen());
            ValueList modes;
            // The same form as --screen-modes takes, such as 1920x1080@60.
            for (const Resolution& r : s.resolutions())
                modes.emplace_back(std::to_string(r.width) + "x" + std::to_string(r.height) + "@" +
                                   std::to_string(r.refreshRate));
            m.emplace_back("resolutions", std::move(modes));
        });
        return m;
    });
    addEngineStateSection("quality", [](Engine& e) -> Value {
        ValueMap m;
        withSystem<QualitySettings>(e, [&](QualitySettings& q) {
            auto names = q.names();
            int level = q.qualityLevel();
            m.emplace_back("level", level);
            // A level outside the list of names is printed without a name: with 3 names, levels 0
            // to 2 have one.
            if (level >= 0 && level < static_cast<int>(names.size())) m.emplace_back("name", names[static_cast<size_t>(level)]);
            m.emplace_back("antiAliasing", q.antiAliasing());
            m.emplace_back("anisotropicFiltering", static_cast<int>(q.anisotropicFiltering()));
            m.emplace_back("masterTextureLimit", q.masterTextureLimit());
            m.emplace_back("blendWeights", static_cast<int>(q.blendWeights()));
            m.emplace_back("vSyncCount", q.vSyncCount());
            m.emplace_back("shadowResolution", static_cast<int>(q.shadowResolution()));
            m.emplace_back("shadowCascades", q.shadowCascades());
            m.emplace_back("shadowProjection", static_cast<int>(q.shadowProjection()));
            m.emplace_back("shadowDistance", q.shadowDistance());
        });
        return m;
    });
    addEngineStateSection("rumble", [](Engine& e) -> Value {
        ValueMap m;
        withSystem<Rumble>(e, [&](Rumble& r) {
            m.emplace_back("strength", r.strength());
            m.emplace_back("sent", r.sent());
            ValueList recent;
            for (const RumbleRequest& q : r.recent()) {
                ValueMap one;
                one.emplace_back("frame", q.frame);
                one.emplace_back("cause", q.cause);
                one.emplace_back("low", q.lowFrequency);
                one.emplace_back("high", q.highFrequency);
                one.emplace_back("seconds", q.seconds);
                recent.emplace_back(std::move(one));
            }
            m.emplace_back("recent", std::move(recent));
        });
        return m;
    });
    addEngineStateSection("language", [](Engine& e) -> Value {
        // This section is a single value and not a map like the others.
        Value name;
        withSystem<Language>(e, [&](Language& l) { name = l.current(); });
        return name;
    });
    // Further parts of the engine add their sections here (or through
    // addEngineStateSection from their own set-up).
}

ValueMap engineState(Engine& engine) {
    ValueMap out;
    // Sections run in list order. A callback must not add a section itself, since that could move
    // the list under this loop.
    for (auto& [name, section] : sections()) out.emplace_back(name, section(engine));
    return out;
}

}  // namespace dusk
