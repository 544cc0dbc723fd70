/*
 * Drives an Animator through a small state machine and checks which state it is in after each
 * step. The fixture gives each test a fresh engine with one object already settled in the default
 * state. Tests then set bool parameters and step the engine, since a change of parameter is acted
 * on during a step and not inside setBool.
 */
#include "engine/anim/animator.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

using namespace dusk;

namespace {

AnimatorParameter boolParam(const std::string& n) { return {n, AnimatorParameterType::Bool, 0.0f}; }

// Builds a transition with a single condition: the parameter must be true, or false when `on` is
// false.
AnimatorTransition when(const std::string& from, const std::string& to, const std::string& param, bool on = true) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions.push_back({on ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, param, 0.0f});
    t.duration = 0.1f;
    return t;
}

// Has no curves: only its length matters here, as the measure for the exit time of "Attack".
std::shared_ptr<AnimationClip> swing() {
    auto c = std::make_shared<AnimationClip>();
    c->name = "Swing";
    c->length = 1.0f;
    return c;
}

// The monster's machine: walking, running and attacking on bool parameters.
AnimatorController monster() {
    AnimatorController c;
    c.parameters = {boolParam("Patrol"), boolParam("isWalking"), boolParam("isRunning"), boolParam("isAttacking")};
    c.states = {{"Idle", {}, 1.0f, true}, {"Walk", {}, 1.0f, true}, {"Run", {}, 1.0f, true},
                {"Attack", AssetRef<AnimationClip>("Swing", swing()), 1.0f, false}};
    c.defaultState = "Idle";
    c.transitions = {when("Any", "Walk", "isWalking"), when("Any", "Run", "isRunning"),
                     when("Any", "Attack", "isAttacking"), when("Walk", "Idle", "isWalking", false)};
    // Carries no condition, so the exit time alone holds it back: 1.0 is one full play of the 1 s
    // "Swing".
    AnimatorTransition back;
    back.from = "Attack";
    back.to = "Run";
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    c.transitions.push_back(back);
    return c;
}

struct AnimatorTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    Animator* animator = nullptr;
    void SetUp() override {
        engine.beginConstruction();
        GameObject& o = engine.createObject("Zombie");
        animator = o.addComponent<Animator>();
        animator->controller = monster();
        engine.endConstruction();
        engine.step(0.1);
    }
};

TEST_F(AnimatorTest, FollowsATransitionWhenItsBoolIsSet) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    struct Step {
        const char* param;
        bool value;
        const char* expected;
    };
    // The steps build on each other: "Idle" is reached again only because the step before went to
    // "Walk", and isWalking is false by the time isRunning is set.
    const Step steps[] = {{"isWalking", true, "Walk"}, {"isWalking", false, "Idle"}, {"isRunning", true, "Run"}};
    for (const Step& s : steps) {
        animator->setBool(s.param, s.value);
        EXPECT_EQ(animator->getBool(s.param), s.value);
        engine.step(0.1);
        EXPECT_EQ(animator->currentStateName(), s.expected) << s.param << "=" << s.value;
        EXPECT_TRUE(animator->getCurrentAnimatorStateInfo(0).isName(s.expected));
    }
}

TEST_F(AnimatorTest, ExitTimeHoldsTheStateUntilItsClipHasPlayed) {
    animator->setBool("isAttacking", true);
    engine.step(0.1);
    // Cleared once the state is entered, which shows that "Attack" is held by its exit time and
    // not by the parameter.
    animator->setBool("isAttacking", false);
    ASSERT_EQ(animator->currentStateName(), "Attack");
    // 0.8 s is short of the clip's 1 s; the three further frames bring it to 1.1 s, past the exit.
    engine.run(8, 0.1);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    engine.run(3, 0.1);
    EXPECT_EQ(animator->currentStateName(), "Run");
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndUnknownParametersWarn) {
    animator->setEnabled(false);
    // The value is kept while the animator is disabled, so the first step after enabling it goes
    // to "Run".
    animator->setBool("isRunning", true);
    engine.step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setEnabled(true);
    engine.step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Run");

    animator->setBool("isFlying", true);
    EXPECT_FALSE(animator->getBool("isFlying"));
    // Setting and then reading the unknown parameter gives one warning in total, not one for each
    // call.
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

}  // namespace
