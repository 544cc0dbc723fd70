#pragma once
// A small world for the player: a floor, a player root with the capsule and the controller,
// its camera pivot, look object and weapon pivot, and a stand-in health component that
// records the damage it is asked to take (the real one lives in another module).
#include "src/player/player_controller.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "tests/src/support/temp_data_dir.h"

#include <memory>
#include <vector>

namespace player_test {
namespace {

class HealthManager : public dusk::Component {
    DUSK_COMPONENT(HealthManager)
public:
    std::vector<float> damage;
    void ApplyDamage(float amount) { damage.push_back(amount); }
};
void HealthManager::reflect(dusk::Reflector<HealthManager>& r) { r.method("ApplyDamage", &HealthManager::ApplyDamage); }

struct PlayerScene {
    spine_test::TempDataDir data;  // the level event goes to the analytics log in here
    dusk::LogCapture log;
    dusk::Engine engine;
    std::shared_ptr<dusk::ScriptedInput> keys = std::make_shared<dusk::ScriptedInput>();
    dusk::GameObject* player = nullptr;
    dusk::GameObject* pivot = nullptr;
    dusk::GameObject* look = nullptr;
    dusk::GameObject* weapon = nullptr;
    dusk::CharacterController* capsule = nullptr;
    PlayerController* pc = nullptr;
    HealthManager* health = nullptr;

    PlayerScene() {
        engine.input().addSource(keys);
        engine.input().setCursorLockState(dusk::CursorLockMode::Locked);
        engine.beginConstruction();
    }

    dusk::GameObject& box(const char* name, glm::vec3 pos, glm::vec3 scale, bool trigger = false) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(pos);
        o.transform().setLocalScale(scale);
        o.addComponent<dusk::BoxCollider>()->isTrigger = trigger;
        return o;
    }

    // The player stands with its capsule's bottom at `feet`.
    void buildPlayer(glm::vec3 feet = {0.0f, 0.0f, 0.0f}, bool withHealth = true) {
        player = &engine.createObject("Player");
        player->setTag("Player");
        player->transform().setPosition(feet + glm::vec3(0.0f, 1.1f, 0.0f));
        capsule = player->addComponent<dusk::CharacterController>();
        if (withHealth) health = player->addComponent<HealthManager>();
        pc = player->addComponent<PlayerController>();
        pc->controller = capsule;
        pivot = &engine.createObject("CameraHolder", player);
        pivot->transform().setLocalPosition({0.0f, 0.9f, 0.0f});
        look = &engine.createObject("Look", pivot);
        auto& cam = engine.createObject("MainCamera", look);
        cam.setTag("MainCamera");
        cam.addComponent<dusk::Camera>();
        weapon = &engine.createObject("WeaponHolder", &cam);
        pc->cameraGO = pivot;
        pc->fallEffect = pivot;
        pc->fallEffectWeap = weapon;
    }

    void finish() { engine.endConstruction(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
    std::int64_t next() const { return engine.time().frameCount() + 1; }
    void hold(dusk::KeyCode k) { keys->keyDown(next(), k); }
    void release(dusk::KeyCode k) { keys->keyUp(next(), k); }
    void axis(const char* name, float v) { keys->axis(next(), name, v); }
    // Runs frames until the player stands on something (at most `limit` frames).
    bool settle(int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (pc->grounded) return true;
        }
        return false;
    }
    glm::vec3 position() const { return player->transform().position(); }
};

}  // namespace
}  // namespace player_test
