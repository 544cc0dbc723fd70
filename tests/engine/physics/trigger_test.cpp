#include "physics_fixture.h"

using namespace dusk;
using namespace dusk::testing;

namespace {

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
void TriggerLog::reflect(Reflector<TriggerLog>&) {}

struct Throws : Component {
    DUSK_COMPONENT(Throws)
public:
    void onTriggerEnter(Collider&) override { throw std::runtime_error("bad handler"); }
};
void Throws::reflect(Reflector<Throws>&) {}

struct TriggerTest : PhysicsTest {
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
        cc.move(glm::vec3(0, -0.06f, 0.08f));
    }
    EXPECT_GT(cc.transform().position().z, 9.0f);
    EXPECT_EQ(vlog->enters, 1);
    EXPECT_EQ(vlog->exits, 1);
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
    reach.setParent(&monster);
    auto* vlog = reach.addComponent<TriggerLog>();
    for (int i = 0; i < 100; ++i) {  // the monster walks 10 m along +z, through the player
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

}  // namespace
