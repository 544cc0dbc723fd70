/*
 * Moves capsules, rigid bodies and the volumes themselves so that they touch and part, and counts
 * the enter, stay and exit calls that result. A logging component sits on the volume and, in some
 * tests, on the mover too, because both sides of a touch are told. Touches are worked out while
 * the engine steps, so a change made between steps shows in the counts only after the next one.
 * The counts are mostly exact, since a touch must be neither repeated nor dropped.
 */
#include "physics_fixture.h"

using namespace dusk;
using namespace dusk::testing;

namespace {

// Counts the trigger calls its object receives and keeps the name of the other object at each
// enter, so a test can tell who was met as well as how often.
struct TriggerLog : Component {
    DUSK_COMPONENT(TriggerLog)
public:
    int enters = 0, stays = 0, exits = 0;
    std::vector<std::string> others;
    void onTriggerEnter(Collider& c) override {
        ++enters;
        others.push_back(c.gameObject().name());
    }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider&) override { ++exits; }
};
// Nothing to expose, but the macro in the class declares this function, so it needs a definition.
void TriggerLog::reflect(Reflector<TriggerLog>&) {}

// A handler that always fails, used to show that one component's exception does not keep the
// others from being called.
struct Throws : Component {
    DUSK_COMPONENT(Throws)
public:
    void onTriggerEnter(Collider&) override { throw std::runtime_error("bad handler"); }
};
void Throws::reflect(Reflector<Throws>&) {}

struct TriggerTest : PhysicsTest {
    // The box reaches one unit from its centre each way, so a volume at z 5 covers z 4 to 6.
    GameObject& volume(glm::vec3 at) {
        GameObject& v = box("Volume", at, {2, 2, 2});
        v.getComponent<Collider>()->isTrigger = true;
        return v;
    }
};

TEST_F(TriggerTest, CapsuleWalkingThroughEntersAndExitsOnce) {
    ground();
    auto* vlog = volume({0, 1, 5}).addComponent<TriggerLog>();
    CharacterController& cc = capsule({0, 0, 0});
    auto* plog = cc.gameObject().addComponent<TriggerLog>();
    for (int i = 0; i < 150; ++i) {  // 12 m at 4 m/s
        engine.step(0.02);
        // The downward part holds the capsule against the ground as it walks. The move follows the
        // step, so its effect on touches is seen in the next round.
        cc.move(glm::vec3(0, -0.06f, 0.08f));
    }
    EXPECT_GT(cc.transform().position().z, 9.0f);
    EXPECT_EQ(vlog->enters, 1);
    EXPECT_EQ(vlog->exits, 1);
    // A loose bound: the volume is 2 long and the capsule covers 0.08 a step, so its centre alone
    // is inside for about 25 steps.
    EXPECT_GT(vlog->stays, 10);
    EXPECT_EQ(plog->enters, 1);
    EXPECT_EQ(plog->exits, 1);
    ASSERT_EQ(vlog->others.size(), 1u);
    EXPECT_EQ(vlog->others[0], "Player");
    EXPECT_EQ(plog->others[0], "Volume");
}

TEST_F(TriggerTest, RigidBodyPassingThroughEntersAndExitsOnce) {
    auto* vlog = volume({0, 0, 5}).addComponent<TriggerLog>();
    GameObject& c = crate("Crate", {0, 0, 0});
    auto* rb = c.getComponent<Rigidbody>();
    rb->useGravity = false;
    auto* clog = c.addComponent<TriggerLog>();
    engine.step(0.02);
    // At 5 units a second for 2.5 seconds the crate covers about 12.5, well past the volume's far
    // face at z 6.
    rb->setVelocity({0, 0, 5});
    run(2.5);
    EXPECT_GT(c.transform().position().z, 9.0f);
    EXPECT_EQ(vlog->enters, 1);
    EXPECT_EQ(vlog->exits, 1);
    EXPECT_EQ(clog->enters, 1);
    EXPECT_EQ(clog->exits, 1);
}

TEST_F(TriggerTest, AVolumeCarriedByAMovingObjectFindsAStandingCapsule) {
    ground();
    CharacterController& cc = capsule({0, 0, 5});
    auto* plog = cc.gameObject().addComponent<TriggerLog>();
    GameObject& monster = engine.createObject("Monster");
    GameObject& reach = volume({0, 1, 1});
    // The monster is still at the origin, so the volume's world position and its offset from the
    // monster are the same here.
    reach.setParent(&monster);
    auto* vlog = reach.addComponent<TriggerLog>();
    for (int i = 0; i < 100; ++i) {  // the monster walks 10 m along +z, through the player
        // Only the parent is moved, by setting its position, so the volume's touches must follow
        // the hierarchy without any velocity to go by.
        monster.transform().setPosition({0, 0, i * 0.1f});
        engine.step(0.02);
        cc.move({0, -0.01f, 0});
    }
    EXPECT_EQ(vlog->enters, 1);
    EXPECT_EQ(vlog->exits, 1);
    EXPECT_EQ(plog->enters, 1);
    EXPECT_EQ(plog->exits, 1);
}

TEST_F(TriggerTest, StaticCollidersDoNotSetOffTriggers) {
    auto* vlog = volume({0, 0, 0}).addComponent<TriggerLog>();
    // The shelf spans z 0 to 1 and lies wholly inside the volume, so the overlap is real and still
    // must not count.
    box("Shelf", {0, 0, 0.5f});
    run(0.2);
    EXPECT_EQ(vlog->enters, 0);
}

TEST_F(TriggerTest, AThrowingHandlerIsLoggedAndOthersStillRun) {
    GameObject& v = volume({0, 0, 0});
    v.addComponent<Throws>();
    auto* vlog = v.addComponent<TriggerLog>();
    GameObject& c = crate("Crate", {0, 0, 0});
    c.getComponent<Rigidbody>()->useGravity = false;
    run(0.1);
    EXPECT_EQ(vlog->enters, 1);
    EXPECT_TRUE(log.contains("Exception in Throws.onTriggerEnter on 'Volume': bad handler"));
}

// A body asleep inside a volume is not tested again each step; whatever the game then
// changes about either of them must still end the touch.
TEST_F(TriggerTest, ASleepingBodyStopsTouchingWhenEitherSideChanges) {
    struct Case {
        const char* what;
        void (*change)(GameObject& volume, GameObject& crate);
    };
    // The volume ends at z 1 and the crate spans 0.8 to 1.8, an overlap of 0.2. A crate of size
    // 0.4 starts at 1.1, and a volume of size 0.5 ends at 0.25, so each shrink parts them without
    // moving a centre.
    const Case cases[] = {
        {"the crate is put elsewhere", [](GameObject&, GameObject& c) { c.transform().setPosition({0, 0, 6}); }},
        {"the volume is put elsewhere", [](GameObject& v, GameObject&) { v.transform().setPosition({0, 0, -6}); }},
        {"the crate's box shrinks out of reach",
         [](GameObject&, GameObject& c) { c.getComponent<BoxCollider>()->size = glm::vec3(0.4f); }},
        {"the volume shrinks away from the crate",
         [](GameObject& v, GameObject&) { v.getComponent<BoxCollider>()->size = glm::vec3(0.5f); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh engine for each case, so no counts or sleeping bodies carry over.
        Engine e;
        GameObject& v = e.createObject("Volume");
        auto* vbox = v.addComponent<BoxCollider>();
        vbox->size = {2, 2, 2};
        vbox->isTrigger = true;
        auto* vlog = v.addComponent<TriggerLog>();
        // Its near half inside the volume, so shrinking either side parts them.
        GameObject& c = e.createObject("Crate");
        c.transform().setPosition({0, 0, 1.3f});
        c.addComponent<BoxCollider>();
        auto* rb = c.addComponent<Rigidbody>();
        rb->useGravity = false;
        for (int i = 0; i < 150; ++i) e.step(0.02);
        // The point of the test rests on this: if the body were still awake, the checks below
        // would pass without covering the sleeping case.
        ASSERT_TRUE(rb->isSleeping());
        ASSERT_EQ(vlog->enters, 1);
        ASSERT_EQ(vlog->exits, 0);
        const int staysAsleep = vlog->stays;
        for (int i = 0; i < 10; ++i) e.step(0.02);
        EXPECT_EQ(vlog->stays, staysAsleep + 10);  // still touching while nothing changes
        k.change(v, c);
        for (int i = 0; i < 10; ++i) e.step(0.02);
        EXPECT_EQ(vlog->exits, 1);
        // After the exit the stays must stand still as well, which shows that the touch was really
        // dropped and not only reported as ended.
        const int staysAfter = vlog->stays;
        for (int i = 0; i < 10; ++i) e.step(0.02);
        EXPECT_EQ(vlog->stays, staysAfter);
        EXPECT_EQ(vlog->enters, 1);
    }
}

}  // namespace
