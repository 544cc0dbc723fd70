/*
 * Checks coroutines that a component runs across engine frames: when they start, what they wait
 * for and what ends them. The Sequencer's routines write times, frame numbers or plain markers
 * into marks at each stage, and the tests advance the engine by fixed 0.02 s steps and compare
 * marks with the frames that have passed. RoutineTest supplies the engine, one object with a
 * Sequencer, and a log capture for the errors.
 */
#include "engine/core/engine.h"
#include "engine/core/reflect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace dusk;

namespace {

class Sequencer : public Component {
    DUSK_COMPONENT(Sequencer)
public:
    std::vector<double> marks;  // game time at each step of a sequence

    // Marks the start and the end of the wait, so one mark means still waiting and the difference
    // of the two is the time waited.
    Routine waitGame(double s) {
        marks.push_back(engine().time().time());
        co_await WaitForSeconds(s);
        marks.push_back(engine().time().time());
    }
    // Leaves no mark at the start, so an empty marks means that the wait is still on.
    Routine waitUnscaled(double s) {
        co_await WaitForSecondsRealtime(s);
        marks.push_back(engine().time().unscaledTime());
    }
    // Marks before it waits, so n marks need one more resume after the last of them before the
    // routine ends.
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(static_cast<double>(engine().time().frameCount()));
            co_await NextFrame();
        }
    }
    Routine inner() {
        co_await WaitForSeconds(0.1);
        marks.push_back(1.0);
    }
    Routine outer() {
        co_await inner();
        marks.push_back(2.0);
    }
    // The wait puts the throw into a later engine step instead of the startCoroutine call.
    Routine throwing() {
        co_await NextFrame();
        throw std::runtime_error("sequence broke");
    }
    bool gate = false;
    Routine untilGate() {
        // The lambda reads gate through this at every check, so a test can open it from outside
        // while the routine waits.
        co_await WaitUntil([this] { return gate; });
        marks.push_back(engine().time().frameCount());
    }
};
void Sequencer::reflect(Reflector<Sequencer>&) {}

struct RoutineTest : ::testing::Test {
    // Declared before the engine, so it is built first and destroyed last, and covers the engine's
    // whole life.
    LogCapture log;
    Engine engine;
    GameObject& obj = engine.createObject("Seq");
    Sequencer& seq = *obj.addComponent<Sequencer>();
};

TEST_F(RoutineTest, WaitsGameSecondsAndFreezesAtTimeScaleZero) {
    seq.startCoroutine(seq.waitGame(1.0));
    // 49 steps of 0.02 s make 0.98 s, just short of the wait.
    engine.run(49, 0.02);
    EXPECT_EQ(seq.marks.size(), 1u);
    engine.time().setTimeScale(0.0f);
    engine.run(100, 0.02);
    EXPECT_EQ(seq.marks.size(), 1u);  // game time stands still
    engine.time().setTimeScale(1.0f);
    engine.step(0.02);  // the 50th frame of game time ends the wait
    ASSERT_EQ(seq.marks.size(), 2u);
    EXPECT_NEAR(seq.marks[1] - seq.marks[0], 1.0, 1e-6);
}

TEST_F(RoutineTest, WaitsUnscaledSecondsWhateverTheTimeScale) {
    engine.time().setTimeScale(0.0f);
    seq.startCoroutine(seq.waitUnscaled(0.5));
    // 24 steps make 0.48 s; the step after them reaches 0.5 s although the game clock is stopped.
    engine.run(24, 0.02);
    EXPECT_TRUE(seq.marks.empty());
    engine.step(0.02);
    EXPECT_EQ(seq.marks.size(), 1u);
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    engine.step(0.02);  // frame 1
    seq.startCoroutine(seq.everyFrame(3));
    EXPECT_EQ(seq.marks, (std::vector<double>{1}));
    // The first two steps record frames 2 and 3; the third resumes the routine after its last
    // wait, the loop ends, and no routine is left running.
    engine.run(3, 0.02);
    EXPECT_EQ(seq.marks, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(engine.runningRoutines(), 0u);
}

TEST_F(RoutineTest, StopsWithItsObjectAndOnStopAll) {
    seq.startCoroutine(seq.everyFrame(100));
    obj.setActive(false);
    obj.setActive(true);
    engine.run(5, 0.02);
    EXPECT_EQ(seq.marks.size(), 1u);  // deactivation ended it for good

    seq.marks.clear();
    seq.startCoroutine(seq.everyFrame(100));
    seq.startCoroutine(seq.waitGame(5));
    seq.stopAllCoroutines();
    engine.run(3, 0.02);
    // Each routine ran up to its first wait inside startCoroutine and left one mark there before
    // both were stopped.
    EXPECT_EQ(seq.marks.size(), 2u);  // only the two first steps
    EXPECT_EQ(engine.runningRoutines(), 0u);

    seq.startCoroutine(seq.everyFrame(100));
    engine.destroy(obj);
    engine.run(2, 0.02);
    EXPECT_EQ(engine.runningRoutines(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    obj.setActive(false);
    // A refused start returns 0 in place of a routine's id and logs one error.
    EXPECT_EQ(seq.startCoroutine(seq.everyFrame(1)), 0u);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

TEST_F(RoutineTest, NestedSequenceFinishesBeforeItsParentGoesOn) {
    seq.startCoroutine(seq.outer());
    // Four steps make 0.08 s, less than the inner wait of 0.1 s.
    engine.run(4, 0.02);
    EXPECT_TRUE(seq.marks.empty());
    engine.step(0.02);  // 0.1 s: the inner one ends, the outer one waits for the next frame
    EXPECT_EQ(seq.marks, (std::vector<double>{1.0}));
    engine.step(0.02);
    EXPECT_EQ(seq.marks, (std::vector<double>{1.0, 2.0}));
}

TEST_F(RoutineTest, AThrowingSequenceIsLoggedAndEnds) {
    seq.startCoroutine(seq.throwing());
    engine.run(3, 0.02);
    // The exception does not escape engine.run, and it is logged once although more steps follow
    // it.
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.texts(LogLevel::Error)[0], "Exception in a timed sequence of Sequencer on 'Seq': sequence broke");
    EXPECT_EQ(engine.runningRoutines(), 0u);
}

TEST_F(RoutineTest, WaitsUntilAConditionHolds) {
    seq.startCoroutine(seq.untilGate());
    engine.run(3, 0.02);
    EXPECT_TRUE(seq.marks.empty());
    // Frames 1 to 3 found the gate shut; opening it lets the routine go on in the next step, so
    // the mark is 4.
    seq.gate = true;
    engine.step(0.02);
    EXPECT_EQ(seq.marks, (std::vector<double>{4}));
}

}  // namespace
