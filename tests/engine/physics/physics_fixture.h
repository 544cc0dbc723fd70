/*
 * Gives a physics test its own engine, captured log and physics world, with builders for the
 * common scene pieces and a fixed 0.02 s stepping loop. The builders only create objects and set
 * their components; time passes when a test calls run or steps the engine.
 */
#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dusk::testing {

struct PhysicsTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    // Members are built in declaration order, so the engine must stay above this reference, and
    // the log above the engine to capture messages from its start to its end.
    PhysicsWorld& physics = engine.system<PhysicsWorld>();

    GameObject& ground(float y = 0.0f) {
        GameObject& g = engine.createObject("Ground");
        g.transform().setPosition({0, y, 0});
        g.addComponent<PlaneCollider>();
        return g;
    }
    GameObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f), GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        // The position is in world space even when a parent is given.
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>()->size = size;
        return o;
    }
    GameObject& crate(const std::string& name, glm::vec3 pos, float mass = 1.0f) {
        GameObject& o = box(name, pos);
        o.addComponent<Rigidbody>()->mass = mass;
        return o;
    }
    // The player's capsule: height 2, radius 0.5, feet at `feet`.
    CharacterController& capsule(glm::vec3 feet) {
        GameObject& p = engine.createObject("Player");
        p.setTag("Player");
        // The transform marks the middle of the 2 m capsule, hence the 1 m lift from the feet.
        p.transform().setPosition(feet + glm::vec3(0, 1, 0));
        return *p.addComponent<CharacterController>();
    }
    void run(double seconds) {
        int frames = static_cast<int>(seconds / 0.02 + 0.5);
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
    // A ramp rising along +z at `degrees`, its top surface starting at z = 0, y = 0.
    GameObject& ramp(float degrees, float length = 10.0f) {
        GameObject& r = engine.createObject("Ramp");
        float a = glm::radians(degrees);
        // A thick slab tilted about x; placed so its top face passes through the origin.
        r.transform().setEulerAngles({-degrees, 0, 0});
        // A negative turn about x raises the +z end. These two vectors are the slab's own y and z
        // axes after that turn.
        glm::vec3 up(0, std::cos(a), -std::sin(a));
        glm::vec3 along(0, std::sin(a), std::cos(a));
        // Half the length along the slope and half the 1 m thickness down bring the top face's
        // lower edge to the origin. For 30 degrees and length 10 the centre is about (0, 2.07,
        // 4.58).
        r.transform().setPosition(along * (length * 0.5f) - up * 0.5f);
        r.addComponent<BoxCollider>()->size = {6, 1, length};
        return r;
    }
};

}  // namespace dusk::testing
