/*
 * Checks coroutines started by a component: where they resume, whether a wait counts game or real
 * time, and what ends them. The coroutines report through vectors, counters and flags passed by
 * reference, so those locals must live as long as the coroutine can still be resumed. StartRoutine
 * runs the body up to its first wait, Frames carries it on, and the test then compares what was
 * reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public testsupport::EngineTest {
protected:
    // The base fixture is constructed before this initialiser runs, so an object can already be
    // created here. Each test gets its own host.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<int> marks;
};

// Records the frame number before and after the wait, so the difference between the two marks is
// the length of the wait in frames.
Routine WaitThenMark(std::vector<int>& marks, float seconds, bool real)
{
    marks.push_back(Time::FrameCount());
    if (real)
        co_await WaitRealSeconds{seconds};
    else
        co_await WaitSeconds{seconds};
    marks.push_back(Time::FrameCount());
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait)
{
    host->StartRoutine(WaitThenMark(marks, 1.0f, false));
    EXPECT_EQ(marks, (std::vector<int>{0}));
}

TEST_F(RoutineTest, WaitsUnderTimeScale)
{
    struct Case {
        float scale;
        bool real;
        int expectedFrame; // frame on which a 1 s wait ends, or -1 for never (within 10 s)
    };
    // At scale 0.5 a game second takes 2 real seconds, so 120 frames of 1/60 s. At scale 0 game
    // time stands still and the wait cannot end, while a real wait takes 60 frames at either
    // scale.
    const Case cases[] = {
        {1.0f, false, 60}, {0.5f, false, 120}, {0.0f, false, -1}, {0.5f, true, 60}, {0.0f, true, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.real ? " real" : " game"));
        Time::SetTimeScale(c.scale);
        marks.clear();
        // The frame count runs on from case to case, so the end of the wait is measured from here.
        int start = Time::FrameCount();
        host->StartRoutine(WaitThenMark(marks, 1.0f, c.real));
        Frames(600);
        if (c.expectedFrame < 0) {
            EXPECT_EQ(marks.size(), 1u);
            // The wait is still pending. Left running, it would resume in a later case once the
            // scale is above zero and add a stray mark.
            host->StopAllRoutines();
        } else {
            ASSERT_EQ(marks.size(), 2u);
            EXPECT_EQ(marks[1] - start, c.expectedFrame);
        }
    }
}

Routine Sequence(std::vector<std::string>& log, bool& flag)
{
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(Time::FrameCount()));
    // The flag is captured by reference, so the predicate sees the value the test sets later.
    co_await WaitUntil{[&] { return flag; }};
    log.push_back("flag");
    co_await EndOfFrame{};
    log.push_back("end of frame");
    co_await NextFixedStep{};
    log.push_back(Time::InFixedTimeStep() ? "fixed" : "not fixed");
}

TEST_F(RoutineTest, AwaitablesResumeWhereTheyShould)
{
    std::vector<std::string> log;
    bool flag = false;
    host->StartRoutine(Sequence(log, flag));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "frame 1"}));
    Frames(3);
    EXPECT_EQ(log.size(), 2u);
    flag = true;
    Frames(1);
    EXPECT_EQ(log.size(), 4u) << "the predicate and the end of that same frame";
    // Two frames last 0.0333 s, longer than a 0.02 s step, so at least one fixed step falls within
    // them.
    Frames(2);
    EXPECT_EQ(log.back(), "fixed");
}

Routine Child(std::vector<std::string>& log)
{
    log.push_back("child start");
    co_await WaitSeconds{0.1f};
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log)
{
    log.push_back("parent start");
    // Awaiting a Routine starts it at once and resumes the parent when it has ended. "child start"
    // is thus logged before StartRoutine returns, and "parent end" comes after the child's 0.1 s,
    // about 6 frames.
    co_await Child(log);
    log.push_back("parent end");
}

TEST_F(RoutineTest, NestedRoutineRunsAsAChild)
{
    std::vector<std::string> log;
    host->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(RoutineTest, StoppingTheParentStopsTheChild)
{
    std::vector<std::string> log;
    RoutineHandle h = host->StartRoutine(Parent(log));
    // The awaited child counts as a running routine of its own, next to its parent.
    EXPECT_EQ(engine->Routines().RunningCount(), 2u);
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    Frames(10);
    // Ten frames exceed the child's 0.1 s wait, so a child that was still running would have added
    // a third entry.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

Routine Forever(int& ticks)
{
    for (;;) {
        // Counted before the wait, so the start itself gives one tick: three frames later the
        // count is 1 + 3 = 4.
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, EndsWhenItsComponentIsDisabledOrDestroyed)
{
    int a = 0;
    int b = 0;
    RoutineHandle ha = host->StartRoutine(Forever(a));
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    RoutineHandle hb = other->StartRoutine(Forever(b));
    Frames(3);
    host->SetEnabled(false);
    // Destruction waits for the end of the next frame, so hb is checked only after more frames
    // have run.
    Object::Destroy(other->GetGameObject());
    Frames(3);
    EXPECT_EQ(a, 4);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hb.IsRunning());
    host->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(a, 4) << "re-enabling does not bring a routine back";
}

TEST_F(RoutineTest, StopOneOrAll)
{
    int a = 0;
    int b = 0;
    RoutineHandle ha = host->StartRoutine(Forever(a));
    host->StartRoutine(Forever(b));
    host->StopRoutine(ha);
    Frames(2);
    // The one tick comes from the start, before the stop. The other routine goes on to 1 + 2 = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    host->StopAllRoutines();
    Frames(2);
    EXPECT_EQ(b, 3);
}

Routine DisablesItsOwner(Component* owner, int& after)
{
    co_await NextFrame{};
    owner->SetEnabled(false); // stops this very routine
    // Stopping does not cut off the step in progress: it runs on to the next wait and is not
    // resumed from there. This increment therefore happens and the last one does not.
    ++after;
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineTest, RoutineThatStopsItselfFinishesItsStepSafely)
{
    int after = 0;
    host->StartRoutine(DisablesItsOwner(host, after));
    Frames(5);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines)
{
    int ticks = 0;
    host->GetGameObject()->SetActive(false);
    // Refused before the body runs at all, so not even the part before the first wait is executed.
    // The caller still gets a handle, one that is not running.
    RoutineHandle h = host->StartRoutine(Forever(ticks));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "inactive"));
}

Routine Throws()
{
    // Puts the throw into a later resume by the frame loop instead of into the StartRoutine call.
    co_await NextFrame{};
    throw std::runtime_error("broken routine");
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds)
{
    RoutineHandle h = host->StartRoutine(Throws());
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "broken routine"));
}

} // namespace
