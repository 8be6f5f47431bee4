#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

using TimeTest = testsupport::EngineTest;

TEST_F(TimeTest, FixedStepsPerRealSecondStayTheSameWhenTheStepScalesWithTime)
{
    struct Case {
        float scale;
        std::uint64_t steps; // in 600 frames of 1/60 s
    };
    for (const Case c : {Case{1.0f, 500}, Case{1.35f, 500}, Case{0.5f, 500}}) {
        // The old engine is destroyed first. Assigning the new one directly would construct it
        // while the old one still existed.
        testsupport::EngineTest::engine.reset();
        testsupport::EngineTest::engine = std::make_unique<Engine>();
        Time::SetTimeScale(c.scale);
        // Scaling the step with time cancels the scale out: at 1.35, 600 frames give 13.5 s of
        // game time, and 13.5 / 0.027 = 500 steps.
        Time::SetFixedDeltaTime(c.scale * 0.02f);
        Frames(600);
        EXPECT_EQ(Time::FixedStepCount(), c.steps) << "scale " << c.scale;
        EXPECT_NEAR(Time::TimeSinceStart(), 10.0 * c.scale, 1e-3);
        EXPECT_NEAR(Time::RealtimeSinceStartup(), 10.0, 1e-9);
    }
}

TEST_F(TimeTest, ScaledFixedStepWithoutChangingTheStepRunsMoreSteps)
{
    Time::SetTimeScale(1.35f);
    Frames(600);
    // The step stays at 0.02 s here, so 13.5 s of game time hold 675 of them.
    EXPECT_EQ(Time::FixedStepCount(), 675u);
}

TEST_F(TimeTest, LongFramesAreCappedAtTheMaximumFrameTime)
{
    // Only the frame's delta is capped, to 1/3 s; the real-time clock still advances by the full 2
    // s.
    engine->Tick(2.0);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_EQ(Time::FixedStepCount(), 16u); // 0.3333 s of 0.02 s steps
}

TEST_F(TimeTest, DeltaTimeInsideAFixedStepIsTheStep)
{
    struct Probe : Component {
        float seen = 0;
        void FixedUpdate() override { seen = Time::DeltaTime(); }
    };
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    // Three frames last 0.05 s, enough for two fixed steps, so the probe has been set. Outside a
    // step DeltaTime is the frame's length again.
    Frames(3);
    EXPECT_FLOAT_EQ(probe->seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(TimeTest, AfterAligningTheFixedClockTheStepsFallOnTheSameFramesWhateverCameBefore)
{
    // Frames of 1/60 s against steps of 0.02 s: which frames run a step depends on where the frames
    // before left the fixed clock, unless it is aligned.
    auto stepsPerFrame = [&](int framesBefore, bool align) {
        testsupport::EngineTest::engine.reset();
        testsupport::EngineTest::engine = std::make_unique<Engine>();
        Time::SetTimeScale(1.35f); // a speed-up leaves the clock at an arbitrary place
        // Two frames at 1.35 give 0.045 s: two steps and 0.005 s left over. The next 0.0167 s then
        // completes a step at once, whereas a new engine runs its first step in the second frame.
        Frames(framesBefore);
        Time::SetTimeScale(1.0f);
        if (align) Time::AlignFixedClock();
        std::vector<std::uint64_t> pattern;
        for (int frame = 0; frame < 12; ++frame) {
            // The step count is cumulative, so the difference across one frame is the number of
            // steps that frame ran.
            const std::uint64_t before = Time::FixedStepCount();
            Frames(1);
            pattern.push_back(Time::FixedStepCount() - before);
        }
        return pattern;
    };
    const auto reference = stepsPerFrame(0, true);
    bool differedUnaligned = false;
    for (int framesBefore : {1, 2, 3, 4, 5, 7, 11}) {
        EXPECT_EQ(stepsPerFrame(framesBefore, true), reference) << framesBefore << " frames before";
        // Once a difference has been found, the short-circuit skips further unaligned runs, and
        // the engine left for the final check is an aligned one.
        differedUnaligned = differedUnaligned || stepsPerFrame(framesBefore, false) != reference;
    }
    EXPECT_TRUE(differedUnaligned) << "the case no longer shows what aligning is for";
    EXPECT_NEAR(Time::FixedTime(), Time::TimeSinceStart(), 0.02);
}

TEST(RealClockTest, TheFirstFrameGoesAtOnceAsOneFrameLong)
{
    // A window's first frame is what the player waits for: nothing paces it, and it counts as one
    // frame at the target rate (later frames count the wall clock's time).
    RealClock clock;
    EXPECT_NEAR(clock.NextFrame(), 1.0 / Application::EffectiveFrameRate(), 1e-8); // to the clock's tick
    EXPECT_GT(clock.NextFrame(), 0.0);
}

} // namespace
