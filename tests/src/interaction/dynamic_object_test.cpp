/*
 * Tests a single fitting without the player's hand. State is changed by calling the fitting
 * directly or by writing its angle, position or fill value, and then frames are run so that its
 * per-frame code can react. FittingScene adds event counters to the inventory scene and creates
 * fittings already configured. Results are read from the counters, the number of playing sounds,
 * the log and the items left in the inventory. Locks, sounds, levers, valves, drawers and the
 * physics body each have their own tests.
 */
#include "src/interaction/dynamic_object.h"

#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

#include "tests/src/inventory/inventory_scene.h"

#include <gtest/gtest.h>

#include <functional>

using inventory_test::InventoryScene;
namespace ids = inventory_test;
using Kind = DynamicObject::dynamic;
using Lock = DynamicObject::type;
using Drive = DynamicObject::i_type;

namespace {

// The length of the tone matters: the unlock test uses it as the time the lock takes to open.
dusk::AssetRef<dusk::AudioClip> clip(const std::string& name, float seconds) {
    return dusk::AssetRef<dusk::AudioClip>(name, dusk::AudioClip::tone(name, seconds, 440));
}

struct FittingScene : InventoryScene {
    int interacted = 0, disabled = 0;

    DynamicObject& add(Kind kind, Lock lock, Drive drive, float yaw = 0.0f, dusk::GameObject* parent = nullptr,
                       const std::function<void(DynamicObject&)>& setup = {}) {
        auto& o = engine.createObject("Fitting", parent);
        // The object stays inactive while its fields are filled in, so the fitting starts with the
        // final values and not with defaults.
        o.setActive(false);
        o.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
        auto* d = o.addComponent<DynamicObject>();
        d->dynamicType = kind;
        d->useType = lock;
        d->interactType = drive;
        d->keyID = ids::Key;
        // The listeners hold a pointer to this scene, so the scene must stay where it is for as
        // long as the fitting can fire.
        d->InteractEvent.addListener([this] { ++interacted; });
        d->DisabledEvent.addListener([this] { ++disabled; });
        // Runs last before activation, so a test can override anything set above, the key
        // included.
        if (setup) setup(*d);
        o.setActive(true);
        // This first frame runs the fitting's own update, which can already raise events; tests
        // that count them set the counters to zero afterwards.
        step();
        return *d;
    }
    size_t voices() { return soundsPlaying(); }
};

TEST(DynamicObject, UnlockSequenceConsumesExactlyOneKey) {
    struct Case {
        float soundLength;  // 0: no unlock sound, the wait is 1 s
        int framesBefore, framesAfter;
    };
    // Without a sound the wait is 1 s or 50 frames, checked at 45 and 55. With a 0.5 s sound it is
    // 25 frames, checked at 20 and 30.
    for (const Case& c : {Case{0.0f, 45, 10}, Case{0.5f, 20, 10}}) {
        FittingScene s;
        // Two equal keys are given so that taking one too many would be seen.
        s.fill({{ids::Key, 1}, {ids::Key, 1}});
        auto& door = s.add(Kind::Door, Lock::Locked, Drive::Animation);
        if (c.soundLength > 0) door.UnlockSound = clip("unlock", c.soundLength);
        // Sounds are compared with the count before the call, so whatever else is playing does not
        // matter.
        size_t before = s.voices();
        door.UseObject();
        // The key is taken at once, but the lock opens later. onceUnlock marks the time between,
        // in which another use must not take the second key.
        EXPECT_TRUE(door.hasKey && door.onceUnlock);
        EXPECT_EQ(s.voices(), before + (c.soundLength > 0 ? 1 : 0));
        EXPECT_EQ(s.inv->itemIDs(), std::vector<int>{ids::Key});
        door.UseObject();  // before the wait is over: nothing
        EXPECT_EQ(s.inv->itemIDs(), std::vector<int>{ids::Key});
        EXPECT_FALSE(door.isOpen);
        s.step(c.framesBefore);
        EXPECT_EQ(door.useType, Lock::Locked) << c.soundLength;
        s.step(c.framesAfter);
        EXPECT_EQ(door.useType, Lock::Normal) << c.soundLength;
        EXPECT_TRUE(door.isUnlocked);
        door.UseObject();  // now it opens
        EXPECT_TRUE(door.isOpen);
        EXPECT_EQ(s.inv->itemIDs(), std::vector<int>{ids::Key});
    }
}

TEST(DynamicObject, LockedWithoutTheKeyOnlyRattles) {
    FittingScene s;
    auto& door = s.add(Kind::Door, Lock::Locked, Drive::Animation);
    door.LockedTry = clip("rattle", 0.3f);
    EXPECT_FALSE(door.CheckHasKey());
    // A failed try leaves nothing behind that would silence the next one: both play the sound and
    // both are logged.
    for (int i = 1; i <= 2; ++i) {
        size_t before = s.voices();
        door.UseObject();
        EXPECT_EQ(s.voices(), before + 1);
    }
    // 60 frames are 1.2 s, longer than the 1 s an unlock without a sound takes, so one started by
    // mistake would be finished by now.
    s.step(60);
    EXPECT_EQ(door.useType, Lock::Locked);
    EXPECT_FALSE(door.isOpen || door.onceUnlock);
    EXPECT_EQ(s.log.count("UseObject"), 2u);
}

TEST(DynamicObject, JammedWithoutKeyOpensOnlyByEvents) {
    FittingScene s;
    s.fill({{ids::Key, 1}});
    auto& door = s.add(Kind::Door, Lock::Jammed, Drive::Animation);
    // With -1 as its key the door matches nothing in the inventory, so the key there must survive
    // the use.
    door.keyID = -1;
    door.UnlockSound = clip("unlock", 0.2f);
    door.UseObject();
    s.step(60);
    EXPECT_EQ(door.useType, Lock::Jammed);
    EXPECT_EQ(s.inv->itemIDs(), std::vector<int>{ids::Key});
    size_t before = s.voices();
    door.UnlockDoor();
    EXPECT_EQ(s.voices(), before + 1);
    EXPECT_TRUE(door.isUnlocked);
    EXPECT_EQ(door.useType, Lock::Normal);
    door.UnlockDoor();  // already open: no sound, no log
    EXPECT_EQ(s.log.count("UnlockDoor"), 1u);
    // Unlike UnlockDoor(), this still does its work and logs on a door that is already unlocked.
    door.LoadUnlock();
    EXPECT_EQ(s.log.count("LoadUnlock"), 1u);
}

TEST(DynamicObject, LoadUnlockIsSilentAndAJammedDoorTakesItsKey) {
    FittingScene s;
    s.fill({{ids::Key, 1}});
    auto& silent = s.add(Kind::Drawer, Lock::Jammed, Drive::Animation);
    silent.UnlockSound = clip("unlock", 0.2f);
    size_t before = s.voices();
    // The clip is set on purpose: there is a sound to play, and LoadUnlock() still opens the lock
    // without it.
    silent.LoadUnlock();
    EXPECT_EQ(s.voices(), before);
    EXPECT_TRUE(silent.isUnlocked);
    auto& keyed = s.add(Kind::Door, Lock::Jammed, Drive::Animation);
    // With a matching key a jammed door goes through the same sequence as a locked one: the key is
    // taken and the unlock begins.
    keyed.UseObject();
    EXPECT_TRUE(keyed.onceUnlock);
    EXPECT_FALSE(s.inv->CheckItemIDInventory(ids::Key));
}

TEST(DynamicObject, ParseUseType) {
    struct Case {
        const char* text;
        Lock after;
    };
    // Matching is by exact spelling. "locked" and the empty text both end as Jammed, the value
    // each fitting starts with.
    for (const Case& c : {Case{"Normal", Lock::Normal}, Case{"Locked", Lock::Locked}, Case{"Jammed", Lock::Jammed},
                          Case{"locked", Lock::Jammed}, Case{"", Lock::Jammed}}) {
        FittingScene s;
        auto& d = s.add(Kind::Drawer, Lock::Jammed, Drive::Animation);
        d.ParseUseType(c.text);
        EXPECT_EQ(d.useType, c.after) << c.text;
    }
}

TEST(DynamicObject, UseWithoutAnInventoryIsAnError) {
    FittingScene s;
    auto& door = s.add(Kind::Door, Lock::Locked, Drive::Animation);
    // Cleared after start-up, so the use itself meets the missing inventory; it must log an error
    // and leave the lock alone.
    door.inv = nullptr;
    door.UseObject();
    EXPECT_TRUE(s.log.contains("Inventory script is not set!"));
    EXPECT_FALSE(door.isUnlocked);
}

TEST(DynamicObject, MouseDoorWithoutHingeSaysSo) {
    FittingScene s;
    auto& frame = s.engine.createObject("FrontDoor");
    // The message names the parent, not the fitting, so it points to the door a level designer
    // knows.
    s.add(Kind::Door, Lock::Normal, Drive::Mouse, 0.0f, &frame);
    EXPECT_TRUE(s.log.contains("FrontDoor requires Hinge Joint Component!"));
}

TEST(DynamicObject, SwingSoundsAroundTheClosedYaw) {
    FittingScene s;
    auto& door = s.add(Kind::Door, Lock::Normal, Drive::Mouse, 90.0f);
    door.Open = clip("open", 0.3f);
    door.Close = clip("close", 0.3f);
    EXPECT_FLOAT_EQ(door.defaultAngle, 90.0f);
    struct Step {
        float yaw;
        bool open;
    };
    // The steps depend on each other, since opening and closing have different thresholds. From
    // the closed 90 degrees, 89 is still closed and 87.9 opens; on the way back 89.4 stays open
    // and 89.6 closes. The gap keeps a door resting near its frame from sounding again and again.
    // Turning the other way, to 120, does not count as open.
    for (const Step& st : {Step{89.0f, false}, Step{87.9f, true}, Step{60.0f, true}, Step{89.4f, true},
                           Step{89.6f, false}, Step{120.0f, false}}) {
        door.transform().setLocalEulerAngles({0.0f, st.yaw, 0.0f});
        s.step();
        EXPECT_EQ(door.isOpen, st.open) << st.yaw;
    }
}

TEST(DynamicObject, MouseLeverFiresWhileInItsStopWindow) {
    FittingScene s;
    auto& lever = s.add(Kind::Lever, Lock::Normal, Drive::Mouse);
    lever.angleStop = 60.0f;
    lever.LeverUpSound = clip("clunk", 0.2f);
    struct Step {
        float angle;
        int interacted, disabled;
        bool hold;
    };
    // The fitting's first frame may already have fired, so counting starts from here.
    s.interacted = s.disabled = 0;
    size_t before = s.voices();
    // With the stop at 60 the window takes in 60 and 61.9 but not 59 or 62.1. The interact event
    // fires on both frames inside, so its count goes 0, 1, 2, 2.
    for (const Step& st : {Step{59.0f, 0, 1, false}, Step{60.0f, 1, 1, true}, Step{61.9f, 2, 1, true},
                           Step{62.1f, 2, 2, false}}) {
        lever.transform().setLocalEulerAngles({0.0f, st.angle, 0.0f});
        s.step();
        EXPECT_EQ(s.interacted, st.interacted) << st.angle;
        EXPECT_EQ(s.disabled, st.disabled) << st.angle;
        EXPECT_EQ(lever.hold, st.hold) << st.angle;
    }
    // Two frames in the window but one sound: it belongs to the arrival, while the event repeats.
    EXPECT_EQ(s.voices(), before + 1);
}

TEST(DynamicObject, AnimatedLeverAlternatesOrLocksUp) {
    for (bool upLock : {false, true}) {
        FittingScene s;
        auto& lever = s.add(Kind::Lever, Lock::Normal, Drive::Animation);
        lever.upLock = upLock;
        s.interacted = s.disabled = 0;
        // Three pulls go up, down, up, which gives two interact events and one disabled event.
        // With upLock the first pull is final and the other two do nothing.
        for (int pull = 0; pull < 3; ++pull) {
            lever.UseObject();
            s.step();
        }
        EXPECT_EQ(s.interacted, upLock ? 1 : 2);
        EXPECT_EQ(s.disabled, upLock ? 0 : 1);
    }
}

TEST(DynamicObject, ValveFiresOnceWhenFull) {
    FittingScene s;
    auto& valve = s.add(Kind::Valve, Lock::Normal, Drive::Mouse);
    s.interacted = 0;
    // Just short of full must not fire; 1.0 itself must.
    valve.rotateValue = 0.99f;
    s.step();
    EXPECT_EQ(s.interacted, 0);
    valve.rotateValue = 1.0f;
    // The value stays at 1 for three frames, and valveInvoked keeps the event from being raised
    // again.
    s.step(3);
    EXPECT_EQ(s.interacted, 1);
    EXPECT_TRUE(valve.valveInvoked);
}

TEST(DynamicObject, MovableFiresAtItsTriggerPoint) {
    struct Case {
        bool moveX, reverse;
        glm::vec3 at;
        bool fired;
    };
    // moveX chooses which coordinate counts: in the second row x is short at 0.9 and the large z
    // of 5 is ignored. Forward movement fires at or beyond the trigger point of 1, reversed
    // movement at or below it, so z = 1.2 fires in one direction and not in the other.
    for (const Case& c : {Case{true, false, {1.0f, 0, 0}, true}, Case{true, false, {0.9f, 0, 5}, false},
                          Case{false, false, {0, 0, 1.2f}, true}, Case{false, true, {0, 0, 1.2f}, false},
                          Case{false, true, {0, 0, 0.5f}, true}}) {
        FittingScene s;
        auto& box = s.add(Kind::MovableInteract, Lock::Normal, Drive::Mouse, 0.0f, nullptr, [&](DynamicObject& d) {
            d.moveX = c.moveX;
            d.reverseMove = c.reverse;
            d.InteractPos = 1.0f;
            // A reversed box starts at 2, beyond its trigger point; from 0 it would count as
            // arrived and fire on its first frame.
            d.transform().setLocalPosition(c.reverse ? glm::vec3(0, 0, 2) : glm::vec3(0));
        });
        EXPECT_EQ(s.interacted, 0);
        box.transform().setLocalPosition(c.at);
        s.step(2);
        EXPECT_EQ(s.interacted, c.fired ? 1 : 0) << c.at.x << " " << c.at.z << " " << c.reverse;
    }
}

}  // namespace

namespace {

TEST(DynamicObject, MouseDoorHingeFollowsTheLock) {
    FittingScene s;
    auto& door = s.add(Kind::Door, Lock::Locked, Drive::Mouse, 0.0f, nullptr, [](DynamicObject& d) {
        // Body and hinge are added during setup, before activation, so the fitting finds them when
        // it starts.
        d.gameObject().addComponent<dusk::Rigidbody>();
        d.gameObject().addComponent<dusk::HingeJoint>()->axis = {0.0f, 1.0f, 0.0f};
    });
    auto* body = door.gameObject().getComponent<dusk::Rigidbody>();
    ASSERT_TRUE(door.joint);
    EXPECT_TRUE(body->freezeRotation);
    EXPECT_FALSE(door.joint->useLimits);
    door.LoadUnlock();
    // The lock state is carried over to the body and the hinge by a running frame, so the check
    // comes after one.
    s.step();
    EXPECT_FALSE(body->freezeRotation);
    EXPECT_TRUE(door.joint->useLimits);
    // PushDoor() sets the velocity and switches the motor on but leaves the force alone; a force
    // given beforehand must still be there.
    door.joint->motor.force = 5.0f;
    door.PushDoor(-90.0f);
    EXPECT_TRUE(door.joint->useMotor);
    EXPECT_FLOAT_EQ(door.joint->motor.targetVelocity, -90.0f);
    EXPECT_FLOAT_EQ(door.joint->motor.force, 5.0f);
}

TEST(DynamicObject, MouseLeverBodyByHoldAndLock) {
    struct Case {
        bool upLock, holding;
        float angle;  // in the stop window (60) or not
        bool kinematic, gravity;
    };
    // Away from the stop the lever is a free body under gravity, held or not. In the stop it is
    // fixed once let go, with or without upLock. Held in the stop without upLock it is neither
    // fixed nor falling, so the hand can still pull it out.
    for (const Case& c : {Case{true, false, 60.5f, true, false}, Case{true, true, 30.0f, false, true},
                          Case{false, true, 60.5f, false, false}, Case{false, true, 30.0f, false, true},
                          Case{false, false, 60.5f, true, false}, Case{false, false, 30.0f, false, true}}) {
        FittingScene s;
        auto& lever = s.add(Kind::Lever, Lock::Normal, Drive::Mouse, 0.0f, nullptr, [](DynamicObject& d) {
            d.gameObject().addComponent<dusk::Rigidbody>();
            d.angleStop = 60.0f;
        });
        lever.upLock = c.upLock;
        lever.isHolding = c.holding;
        lever.transform().setLocalEulerAngles({0.0f, c.angle, 0.0f});
        s.step(2);  // the first frame finds the stop, the next sets the body
        auto* body = lever.gameObject().getComponent<dusk::Rigidbody>();
        EXPECT_EQ(body->isKinematic, c.kinematic) << c.upLock << c.holding << c.angle;
        EXPECT_EQ(body->useGravity, c.gravity) << c.upLock << c.holding << c.angle;
    }
}

TEST(DynamicObject, DrawerCarriesWhatLiesInIt) {
    FittingScene s;
    auto& shelf = s.engine.createObject("Shelf");
    auto& drawer = s.add(Kind::Drawer, Lock::Normal, Drive::Mouse);
    auto& box = s.engine.createObject("Box", &shelf);
    auto* body = box.addComponent<dusk::Rigidbody>();
    dusk::Collision touch;
    touch.gameObject = &box;
    touch.rigidbody = body;
    // The contact is handed in directly, so the test does not depend on two shapes really
    // touching.
    drawer.onCollisionEnter(touch);
    EXPECT_EQ(box.parent(), &drawer.gameObject());
    // The former parent is remembered so that leaving the drawer puts the box back under its shelf
    // and not at the top of the scene.
    EXPECT_EQ(drawer.old_parent.get(), &shelf);
    drawer.onCollisionExit(touch);
    EXPECT_EQ(box.parent(), &shelf);
    EXPECT_FALSE(drawer.obj);
    // Something without a body is not carried.
    dusk::Collision wall;
    wall.gameObject = &shelf;
    drawer.onCollisionEnter(wall);
    EXPECT_FALSE(drawer.obj);
}

}  // namespace
