/*
 * Builds a complete running engine once for a test and lets the test drive it frame by frame. The
 * constructor wires the components by hand, runs three frames so that start-up is over, and checks
 * the key bindings. After that a test places targets with box(), schedules keys and axes for the
 * coming frame through the scripted input, and advances time with step(). Scheduled input has no
 * effect until a step runs. The raw pointers lead into objects of the engine, so they must not be
 * used after a test destroys their object.
 */
#pragma once
// A small level for carrying: "GAMEMANAGER" with the game manager, the key lookup and the HUD
// rows the carrying switches; a player (capsule, look object with the look, lean, registry,
// interaction ray and carrying, camera, held-item sway) standing on a floor; and loose boxes
// on shelves straight ahead of the camera.
#include "src/game/dravik_game_manager.h"
#include "src/game/script_manager.h"
#include "src/input/input_manager.h"
#include "src/interaction/drag_distance.h"
#include "src/interaction/drag_rigidbody.h"
#include "src/interaction/interact_manager.h"
#include "src/player/delay_effect.h"
#include "src/player/mouse_look.h"
#include "src/player/player_functions.h"

#include "tests/src/support/temp_data_dir.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace drag_test {
namespace {

// Counts the use messages an object gets.
class UseCounter : public dusk::Component {
    DUSK_COMPONENT(UseCounter)
public:
    int uses = 0;
    void UseObject() { ++uses; }
};
// The type is local to the tests, so registering the method under its name is what lets a caller
// reach it by string.
void UseCounter::reflect(dusk::Reflector<UseCounter>& r) { r.method("UseObject", &UseCounter::UseObject); }

// The scene's own helpers and the tests press these keys literally, for example G in takeUp(), so
// a changed binding here must be changed there too.
const char* kConfig =
    "[Input]\n"
    "Use \"E\"\nPickup \"G\"\nThrow \"T\"\nFire \"Mouse0\"\nInventory \"Tab\"\nLeanLeft \"Q\"\nLeanRight \"Z\"\n"
    "Examine \"X\"\n";

struct DragScene {
    // The order of these members matters: they are destroyed in reverse, so the engine goes first
    // and the log and the data directory outlive it.
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    std::shared_ptr<dusk::ScriptedInput> keys = std::make_shared<dusk::ScriptedInput>();

    Dravik_GameManager* manager = nullptr;
    dusk::GameObject *row1 = nullptr, *row2 = nullptr, *grabBar = nullptr, *examineBar = nullptr;
    dusk::Image* crosshair = nullptr;
    dusk::GameObject *player = nullptr, *holder = nullptr, *look = nullptr, *camera = nullptr;
    dusk::CharacterController* capsule = nullptr;
    MouseLook* mouseLook = nullptr;
    PlayerFunctions* lean = nullptr;
    ScriptManager* scripts = nullptr;
    InteractManager* ray = nullptr;
    DragRigidbody* drag = nullptr;
    DelayEffect* sway = nullptr;

    // `yaw` turns the player's view (degrees about up) before anything starts.
    explicit DragScene(float yaw = 0.0f) {
        engine.input().addSource(keys);
        // The bindings have to be written before the components start, because the checks at the
        // end of this constructor expect the keys that come from them.
        data.writeConfig("GameConfig", kConfig);
        engine.beginConstruction();
        auto& gm = engine.createObject("GAMEMANAGER");
        manager = gm.addComponent<Dravik_GameManager>();
        auto* lookup = gm.addComponent<InputManager>();
        // Manager and registry share this one lookup, so they cannot disagree about a binding.
        manager->inputManager = lookup;
        auto& hud = engine.createObject("HUD");
        row1 = &row("InteractSprite", hud);
        row2 = &row("InteractSprite1", hud);
        grabBar = &engine.createObject("GrabBar", &hud);
        examineBar = &engine.createObject("ExamineBar", &hud);
        crosshair = engine.createObject("Crosshair", &hud).addComponent<dusk::Image>();
        manager->InteractSprite = row1;
        manager->InteractSprite1 = row2;
        manager->DownGrabUI = grabBar;
        manager->DownExamineUI = examineBar;
        manager->Crosshair = crosshair;

        engine.createObject("Floor").addComponent<dusk::PlaneCollider>();
        // The floor is 1 m below the player's origin and the eye 0.9 m above it, so the line of
        // sight starts about 1.9 m above the floor.
        engine.find("Floor")->transform().setPosition({0.0f, -1.0f, 0.0f});

        player = &engine.createObject("Player");
        player->setTag("Player");
        capsule = player->addComponent<dusk::CharacterController>();
        capsule->radius = 0.35f;
        holder = &engine.createObject("CameraHolder", player);
        holder->transform().setLocalPosition({0.0f, 0.9f, 0.0f});
        // The turn goes on the holder, one level above the object with MouseLook, so it is kept
        // apart from the rotation the look works on.
        holder->transform().setLocalRotation(dusk::eulerToQuat({0.0f, yaw, 0.0f}));
        look = &engine.createObject("LookPivot", holder);
        camera = &engine.createObject("MainCamera", look);
        camera->setTag("MainCamera");
        camera->addComponent<dusk::Camera>();
        sway = engine.createObject("WeaponHolder", camera).addComponent<DelayEffect>();
        mouseLook = look->addComponent<MouseLook>();
        // With no sensitivity a test can feed the mouse axes to turn something held without losing
        // its aim.
        mouseLook->sensitivityX = mouseLook->sensitivityY = 0.0f;  // the view stays put
        lean = look->addComponent<PlayerFunctions>();
        scripts = look->addComponent<ScriptManager>();
        scripts->GameManager = manager;
        scripts->inputManager = lookup;
        ray = look->addComponent<InteractManager>();
        ray->InteractLayer = "Interact";
        drag = look->addComponent<DragRigidbody>();
        manager->Player = player;
        engine.endConstruction();
        step(3);
        EXPECT_EQ(drag->GrabButton, dusk::KeyCode::G) << "keys come from the bindings";
        EXPECT_EQ(drag->ThrowButton, dusk::KeyCode::T);
        EXPECT_EQ(drag->rotateObject, dusk::KeyCode::Mouse0);
    }

    dusk::GameObject& row(const std::string& name, dusk::GameObject& parent) {
        auto& r = engine.createObject(name, &parent);
        r.addComponent<dusk::Text>();
        return r;
    }

    glm::vec3 eye() const { return camera->transform().position(); }
    glm::vec3 ahead() const { return camera->transform().forward(); }

    // A 0.5 m box `distance` metres straight ahead of the camera, resting on a shelf.
    dusk::GameObject& box(const std::string& name, float distance, bool withBody = true, const char* tag = "Grab",
                          const char* layer = "Interact") {
        // The place is worked out from the camera at the time of the call, so a later move of the
        // player does not take the box along.
        const glm::vec3 at = eye() + ahead() * distance;
        auto& shelf = engine.createObject(name + "Shelf");
        // The shelf's centre is 0.3 m lower and the shelf is 0.1 m thick, so its top is 0.25 m
        // below the box's centre, exactly the box's half height. The box starts in contact and
        // does not drop.
        shelf.transform().setPosition(at - glm::vec3(0.0f, 0.3f, 0.0f));
        shelf.addComponent<dusk::BoxCollider>()->size = glm::vec3(0.6f, 0.1f, 0.6f);
        auto& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.setTag(tag);
        o.setLayer(dusk::Layers::nameToLayer(layer));
        o.addComponent<dusk::BoxCollider>()->size = glm::vec3(0.5f);
        if (withBody) o.addComponent<dusk::Rigidbody>();
        return o;
    }
    static dusk::Rigidbody& body(dusk::GameObject& o) { return *o.getComponent<dusk::Rigidbody>(); }
    // Measured to the object's origin, not its surface: a 0.5 m box placed at 2.5 m gives 2.5,
    // although its near face is at 2.25.
    float distanceTo(const dusk::GameObject& o) const { return glm::distance(eye(), o.transform().position()); }

    void step(int frames = 1) {
        // A fixed 0.02 s a frame makes times countable: 50 frames are one second, and the 30
        // frames of waitOutAntiSpam() are 0.6 s.
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
    // The key goes down in the next frame and up in the one after; runs that frame.
    void press(dusk::KeyCode k) {
        // Put a step between two presses of the same key; otherwise the release of the first falls
        // in the frame in which the second goes down.
        keys->tap(engine.time().frameCount() + 1, k);
        step();
    }
    // From the next frame on.
    void axis(const std::string& name, float value) { keys->axis(engine.time().frameCount() + 1, name, value); }
    // The key stays down over any number of steps until release() is called and a further frame
    // runs.
    void hold(dusk::KeyCode k) { keys->keyDown(engine.time().frameCount() + 1, k); }
    void release(dusk::KeyCode k) { keys->keyUp(engine.time().frameCount() + 1, k); }
    // Aims at what is ahead, then presses the grab key.
    void takeUp() {
        // The interaction rays need frames of their own to find a box that was just placed; a
        // press without them could meet an empty target.
        step(2);
        press(dusk::KeyCode::G);
    }
    // Past the anti-spam pause.
    void waitOutAntiSpam() { step(30); }
    int logged(const std::string& text) const {
        int n = 0;
        // Compares whole entries, so a message that merely contains the text is not counted.
        for (auto& e : log.entries()) n += e.text == text;
        return n;
    }
};

}  // namespace
}  // namespace drag_test
