/*
 * A trigger touch by an object tagged Player, or a direct call, runs Pass once: it reports the
 * win, raises the stored level and asks the loader for the next scene. The store is written before
 * LoadLevel because the loader rereads it there.
 */
#include "src/menu/enter.h"

#include "engine/physics/collider.h"
#include "engine/platform/analytics.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scene_manager.h"

using namespace dusk;

void Enter::reflect(Reflector<Enter>& r) {
    r.field("sceneValue", &Enter::sceneValue);
    r.field("levelValue", &Enter::levelValue);
    r.field("level", &Enter::level);
    r.field("levelLoader", &Enter::levelLoader);
    r.method("Pass", &Enter::Pass);
}

void Enter::start() {
    level = engine().system<PreferenceStore>().GetInt("level", 0);
    levelLoader = Ref<LevelLoader>(engine().findObjectOfType<LevelLoader>());
}

void Enter::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) Pass();
}

void Enter::Pass() {
    // The capsule may touch the volume again while the next level loads: one pass is one
    // load.
    if (passed_) return;
    passed_ = true;
    engine().system<Analytics>().CustomEvent("LevelWin" + engine().system<SceneManager>().activeSceneName());
    // Only raises the record: with level 3 read at start and levelValue 2, nothing is written.
    if (level < levelValue) engine().system<PreferenceStore>().SetInt("level", levelValue);
    if (!levelLoader) throw std::runtime_error("Enter on '" + gameObject().path() + "': the scene has no LevelLoader");
    levelLoader->LoadLevel(sceneValue);
    Debug::Log("enter");
}
