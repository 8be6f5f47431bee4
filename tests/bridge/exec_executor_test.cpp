/*
 * Checks when the Executor's delays, repeats and progress runs call back, and when their handles
 * end. Each test starts routines on a component made by the fixture, steps the engine with Frames
 * or Seconds, then compares counts or times. Seconds steps real time, so a halved time scale makes
 * game-time waits last twice as many of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bridge/exec/Executor.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class ExecutorTest : public testsupport::EngineTest {
protected:
    Executor* executor = GameObject::Create("executor")->AddComponent<Executor>();
    double Now() const { return Time::RealtimeSinceStartup(); }
};

TEST_F(ExecutorTest, DelayInGameOrRealTime)
{
    struct Case {
        float scale;
        bool realtime;
        double expectedRealSeconds;
    };
    // Two game seconds at scale 0.5 take 2 / 0.5 = 4 real seconds; a real-time delay ignores the
    // scale and takes 2.
    for (const Case c : {Case{0.5f, false, 4.0}, Case{0.5f, true, 2.0}, Case{1.0f, false, 2.0}}) {
        Time::SetTimeScale(c.scale);
        double start = Now();
        double calledAt = -1;
        executor->Delay(
            2.0f, [&] { calledAt = Now(); }, c.realtime);
        Seconds(5);
        // A callback can only run on a frame, so it may be off by up to one frame of 1/60 s.
        EXPECT_NEAR(calledAt - start, c.expectedRealSeconds, 1.0 / 60.0 + 1e-9)
            << "scale " << c.scale << (c.realtime ? " real" : " game");
    }
}

// Callers without a callback wait on the handle, so the wait itself must last as long.
TEST_F(ExecutorTest, DelayWithoutCallbackWaitsItsTimeThenEnds)
{
    struct Case {
        float scale;
        bool realtime;
        double realSeconds; // when the wait of 1 s ends
    };
    for (const Case c : {Case{1.0f, false, 1.0}, Case{0.5f, false, 2.0}, Case{0.5f, true, 1.0}}) {
        Time::SetTimeScale(c.scale);
        RoutineHandle h = executor->Delay(1.0f, nullptr, c.realtime);
        // Look 0.1 s before the end and 0.1 s after it, which catches a wait that is too short as
        // well as one that is too long.
        Seconds(c.realSeconds - 0.1);
        EXPECT_TRUE(h.IsRunning()) << "scale " << c.scale << (c.realtime ? " real" : " game");
        Seconds(0.2);
        EXPECT_FALSE(h.IsRunning()) << "scale " << c.scale << (c.realtime ? " real" : " game");
    }
}

TEST_F(ExecutorTest, ScheduleRepeatRunsAtOnceThenEveryPeriodUntilStopped)
{
    std::vector<float> args;
    RoutineHandle h = executor->ScheduleRepeat([&](float period) { args.push_back(period); }, 1.0f, false);
    // The first run happens inside ScheduleRepeat itself, before any frame.
    EXPECT_EQ(args, (std::vector<float>{1.0f}));
    // Runs fall at 0, 1, 2 and 3 s, hence four; the extra 0.01 s carries the clock past the last
    // one.
    Seconds(3.01);
    EXPECT_EQ(args.size(), 4u);
    h.Stop();
    Seconds(3);
    EXPECT_EQ(args.size(), 4u);
}

TEST_F(ExecutorTest, ScheduleRepeatForADurationThenCompletes)
{
    int runs = 0;
    bool completed = false;
    executor->ScheduleRepeat([&] { ++runs; }, 1.0f, 0.25f, false, [&] { completed = true; });
    Seconds(2);
    EXPECT_EQ(runs, 5) << "elapsed 0, 0.25, 0.5, 0.75 and 1 are all within the duration";
    EXPECT_TRUE(completed);
}

TEST_F(ExecutorTest, ScheduleRepeatWithoutAPeriodRunsOnceAFrameForTheDuration)
{
    for (float period : {0.0f, -1.0f}) {
        SCOPED_TRACE(period);
        int runs = 0;
        bool completed = false;
        executor->ScheduleRepeat([&] { ++runs; }, 0.1f, period, false, [&] { completed = true; });
        EXPECT_EQ(runs, 1) << "at once";
        Seconds(1);
        EXPECT_TRUE(completed);
        // 0.1 s is six frames, plus the run at once makes seven; the bounds allow one either way
        // for rounding.
        EXPECT_GE(runs, 6) << "one run a frame of 1/60 s while 0.1 s go by";
        EXPECT_LE(runs, 8);
    }
}

TEST_F(ExecutorTest, RunReportsProgressEveryFrameThenCompletes)
{
    std::vector<float> progress;
    bool completed = false;
    executor->Run([&](float t) { progress.push_back(t); }, 0.5f, false, [&] { completed = true; });
    Seconds(1);
    ASSERT_GE(progress.size(), 30u);
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    EXPECT_LE(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(completed);
}

TEST_F(ExecutorTest, RunWithZeroDurationReportsDoneOnce)
{
    std::vector<float> progress;
    executor->Run([&](float t) { progress.push_back(t); }, 0.0f, false, nullptr);
    Frames(3);
    // With no duration there is no starting 0, just a single 1, and a null completion callback is
    // accepted.
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
}

TEST_F(ExecutorTest, UpdateLateUpdateAndEndOfFrame)
{
    int updates = 0;
    int lates = 0;
    int ends = 0;
    RoutineHandle u = executor->RunUpdate([&] { ++updates; }, 0.5f);
    RoutineHandle l = executor->RunLateUpdate([&] { ++lates; }, 0.5f);
    executor->ExecuteOnEndFrame([&] { ++ends; });
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(ends, 0);
    Frames(1);
    EXPECT_EQ(ends, 1);
    Seconds(1.01);
    // About 1.03 s have passed: updates ran at once and after 0.5 and 1 s, while the late count of
    // two leaves no room for a run at the start.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(lates, 2);
    u.Stop();
    l.Stop();
    Seconds(2);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(lates, 2);
}

} // namespace
