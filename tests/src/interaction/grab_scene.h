#pragma once
// A small level for the player's grab: the inventory level's game manager with a hint line
// and a valve bar, a player whose look object carries the real look and the grab, with a
// sway below it, and fittings straight ahead of the look on the "Interact" layer.
#include "src/interaction/dynamic_object_manager.h"
#include "src/player/delay_effect.h"
#include "src/player/mouse_look.h"

#include "tests/src/inventory/inventory_scene.h"

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <functional>
#include <memory>
#include <string>

namespace grab_test {
namespace {

using Kind = DynamicObject::dynamic;
using Lock = DynamicObject::type;
using Drive = DynamicObject::i_type;

constexpr const char* kTag = "Fitting";

struct GrabScene : inventory_test::InventoryScene {
    std::shared_ptr<dusk::ScriptedInput> keys = std::make_shared<dusk::ScriptedInput>();
    dusk::GameObject* player = nullptr;
    MouseLook* look = nullptr;
    DelayEffect* sway = nullptr;
    DynamicObjectManager* hand = nullptr;
    dusk::Text* hint = nullptr;
    dusk::Slider* slider = nullptr;
    int interacted = 0;

    GrabScene() {
        engine.input().addSource(keys);
        hint = engine.createObject("HintText").addComponent<dusk::Text>();
        manager->HintText = hint;
        auto& bar = engine.createObject("ValveSlider");
        slider = bar.addComponent<dusk::Slider>();
        bar.setActive(false);
        manager->ValveSlider = slider;

        player = &engine.createObject("Player");
        auto& holder = engine.createObject("CameraHolder", player);
        auto& lookObject = engine.createObject("LookPivot", &holder);
        look = lookObject.addComponent<MouseLook>();
        sway = engine.createObject("Arms", &lookObject).addComponent<DelayEffect>();
        hand = lookObject.addComponent<DynamicObjectManager>();
        hand->DynamicObjectTag = kTag;
        hand->UseKey = dusk::KeyCode::E;  // no key lookup in this level
        hand->RayLength = 3.0f;
        hand->moveDoorSpeed = 2.0f;
        hand->moveLeverSpeed = 3.0f;
        hand->moveDrawerSpeed = 1.0f;
        manager->Player = player;
        engine.input().setCursorLockState(dusk::CursorLockMode::Locked);
        step();
    }

    // A fitting 2 m straight ahead, grabbable unless `tag` says otherwise.
    DynamicObject& fitting(Kind kind, Lock lock = Lock::Normal, const std::function<void(DynamicObject&)>& setup = {},
                           const char* tag = kTag) {
        auto& o = engine.createObject("Fitting");
        o.setActive(false);
        o.transform().setPosition({0.0f, 0.0f, 2.0f});
        o.setLayer(dusk::Layers::nameToLayer("Interact"));
        o.setTag(tag);
        o.addComponent<dusk::BoxCollider>()->size = glm::vec3(1.0f, 1.0f, 0.1f);
        auto* d = o.addComponent<DynamicObject>();
        d->dynamicType = kind;
        d->useType = lock;
        d->keyID = inventory_test::Key;
        d->InteractEvent.addListener([this] { ++interacted; });
        if (setup) setup(*d);
        o.setActive(true);
        step(2);  // started, and found by the ray
        return *d;
    }
    // A door or lever on a hinge about the vertical through its left edge, no gravity.
    DynamicObject& hinged(Kind kind, Lock lock = Lock::Normal) {
        return fitting(kind, lock, [](DynamicObject& d) {
            auto* body = d.gameObject().addComponent<dusk::Rigidbody>();
            body->useGravity = false;
            auto* hinge = d.gameObject().addComponent<dusk::HingeJoint>();
            hinge->axis = {0.0f, 1.0f, 0.0f};
            hinge->anchor = {-0.5f, 0.0f, 0.0f};
            hinge->limits.min = -90.0f;
            hinge->limits.max = 90.0f;
        });
    }

    void axis(const char* name, float value) { keys->axis(engine.time().frameCount() + 1, name, value); }
    // The use key goes down next frame and stays down for `frames` frames.
    void hold(int frames) {
        keys->keyDown(engine.time().frameCount() + 1, dusk::KeyCode::E);
        step(frames);
    }
    void letGo() {
        keys->keyUp(engine.time().frameCount() + 1, dusk::KeyCode::E);
        step();
    }
    float yaw() const { return player->transform().eulerAngles().y; }
};

}  // namespace
}  // namespace grab_test
