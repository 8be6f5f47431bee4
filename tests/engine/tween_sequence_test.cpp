/*
 * Checks sequences, timelines on which tweens, pauses and callbacks are placed one after another,
 * side by side or at a given time. The tests build a timeline, step it a counted number of frames
 * at 1/60 s each, and compare the driven values and a log of frame-stamped callbacks with
 * positions worked out from the durations. They also cover looping in both directions, killing
 * with and without completion, who controls a placed tween, when a timeline may still change, and
 * what happens when a target is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class TweenSequenceTest : public testsupport::EngineTest {
protected:
    Transform* MakeTransform() { return GameObject::Create("tweened")->GetTransform(); }
    /// A linear tween of one of the test's values.
    Tween Linear(float& target, float to, float duration)
    {
        return Tweens::Value([&target] { return target; }, [&target](float v) { target = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
    /// The frame (1-based, 1/60 s each) on which each entry of `log` was written.
    std::function<void()> Mark(std::vector<std::string>& log, std::string what)
    {
        // The frame number is read when the callback runs, not when it is made. The text is
        // copied, but the log is held by reference and has to outlive the sequence.
        return [&log, what] { log.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }
};

TEST_F(TweenSequenceTest, ShowHoldAndHideRunOneAfterTheOther)
{
    Transform* bubble = MakeTransform();
    bubble->SetLocalScale({0, 0, 0});
    std::vector<std::string> log;
    Sequence s = Tweens::NewSequence()
                     .SetId(TweenId(bubble))
                     .Append(Tweens::Scale(bubble, 1.0f, 0.25f).SetEase(Ease::OutBack))
                     .AppendInterval(1.0f)
                     .Append(Tweens::Scale(bubble, 0.0f, 0.25f).SetEase(Ease::InBack))
                     .AppendCallback(Mark(log, "hide"));
    // 0.25 + 1.0 + 0.25 s; the callback at the end adds no time.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(15);
    EXPECT_EQ(bubble->LocalScale(), Vector3(1, 1, 1));
    Frames(30);
    EXPECT_EQ(bubble->LocalScale(), Vector3(1, 1, 1)); // holding
    Frames(30);
    EXPECT_EQ(bubble->LocalScale(), Vector3(1, 1, 1)); // still holding at 1.25 s
    // This reaches frame 89, one short of the end at 1.5 s * 60 = 90. The hide tween is 14/15
    // through, so the bubble has shrunk and the callback must not have run yet.
    Frames(14);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(bubble->LocalScale().x, 1.0f);
    Frames(1);
    EXPECT_EQ(bubble->LocalScale().x, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"hide@90"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, ItemsStartWhereTheyArePlaced)
{
    float a = 0, b = 0, c = 0;
    std::vector<std::string> log;
    // Placement on the timeline: a takes 0 to 0.5 s, b and the joined callback start at 0 with it,
    // and c takes 0.75 to 1 s. The insert moves the end of the timeline to 1 s, so the last
    // appended callback lands on frame 60 rather than 30.
    Tweens::NewSequence()
        .Append(Linear(a, 1, 0.5f).OnStart(Mark(log, "a")))
        .Join(Linear(b, 1, 0.25f).OnStart(Mark(log, "b")))
        .JoinCallback(Mark(log, "join"))
        .Insert(0.75f, Linear(c, 1, 0.25f).OnStart(Mark(log, "c")))
        .InsertCallback(0.3f, Mark(log, "at 0.3"))
        .AppendCallback(Mark(log, "end"));
    Frames(15);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f); // joined: ran alongside a
    // Now at frame 44, or 0.733 s, just before c's place at 0.75 s. The next frame, 45, is the one
    // on which c starts.
    Frames(29);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 0.0f); // not reached yet
    Frames(16);
    EXPECT_EQ(c, 1.0f);
    // A join starts with the item placed last; the callback at 0.3 s runs on frame 18.
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "join@1", "at 0.3@18", "c@45", "end@60"}));
}

TEST_F(TweenSequenceTest, TheDurationIsTheEndOfTheLastItem)
{
    struct Case {
        const char* name;
        std::function<void(Sequence&, float&)> build;
        float duration;
    };
    // A delay counts once and the loops multiply the rest: 0.2 + 2 * 0.3 = 0.8 s. A nested
    // sequence counts with its full length, trailing pause included: 0.5 + (0.25 + 0.5) = 1.25 s.
    const Case cases[] = {
        {"empty", [](Sequence&, float&) {}, 0.0f},
        {"two appended", [this](Sequence& s, float& v) { s.Append(Linear(v, 1, 0.5f)).Append(Linear(v, 0, 0.25f)); },
         0.75f},
        {"shorter join", [this](Sequence& s, float& v) { s.Append(Linear(v, 1, 0.5f)).Join(Linear(v, 0, 0.25f)); },
         0.5f},
        {"longer join", [this](Sequence& s, float& v) { s.Append(Linear(v, 1, 0.5f)).Join(Linear(v, 0, 1.0f)); }, 1.0f},
        {"insert", [this](Sequence& s, float& v) { s.Insert(2.0f, Linear(v, 1, 0.5f)); }, 2.5f},
        {"interval first", [this](Sequence& s, float& v) { s.AppendInterval(1.0f).Append(Linear(v, 1, 0.5f)); }, 1.5f},
        {"trailing interval", [this](Sequence& s, float& v) { s.Append(Linear(v, 1, 0.5f)).AppendInterval(0.2f); },
         0.7f},
        {"delay and loops", [this](Sequence& s, float& v) { s.Append(Linear(v, 1, 0.3f).SetDelay(0.2f).SetLoops(2)); },
         0.8f},
        {"callback after an interval", [](Sequence& s, float&) { s.AppendInterval(0.4f).AppendCallback([] {}); }, 0.4f},
        {"nested",
         [this](Sequence& s, float& v) {
             s.Append(Linear(v, 1, 0.5f))
                 .Append(Tweens::NewSequence().Append(Linear(v, 0, 0.25f)).AppendInterval(0.5f));
         },
         1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float v = 0;
        Sequence s = Tweens::NewSequence();
        c.build(s, v);
        EXPECT_NEAR(s.Duration(), c.duration, 1e-6f);
        // The tweens refer to v, which ends with this pass of the loop, so the sequence is dropped
        // first.
        s.Kill();
    }
}

TEST_F(TweenSequenceTest, ALaterTweenStartsFromWhereTheEarlierOneLeftOff)
{
    float v = 0;
    // The second tween must read its start value when its turn comes. Had it read v while the
    // sequence was being built, it would run from 0 to 4 and show 2 at frame 45 instead of 7.
    Tweens::NewSequence().Append(Linear(v, 10, 0.5f)).Append(Linear(v, 4, 0.5f));
    Frames(45);
    EXPECT_NEAR(v, 7.0f, 1e-3f); // halfway from 10 to 4
    Frames(15);
    EXPECT_EQ(v, 4.0f);
}

TEST_F(TweenSequenceTest, SequenceLoopsRestartOrPlayBackwards)
{
    struct Case {
        LoopType type;
        std::vector<float> samples; // on frames 8, 38, 53, 60 of one loop: 0 -> 1 in 0.25 s, hold 0.25 s
        int callbacks;              // the callback at the end of the timeline
    };
    // One loop is 30 frames. Frame 38 is frame 8 of the second loop: restarting gives 8/15 again,
    // while playing backwards stands at timeline frame 22, in the hold, so 1. Frame 53 is likewise
    // in the hold when restarting, but at timeline frame 7 going back, so 7/15. The end callback
    // runs at each end of a restarting loop, but once at the turn of a yoyo.
    const Case cases[] = {
        {LoopType::Restart, {8.0f / 15.0f, 8.0f / 15.0f, 1.0f, 1.0f}, 2},
        {LoopType::Yoyo, {8.0f / 15.0f, 1.0f, 7.0f / 15.0f, 0.0f}, 1},
    };
    // Either way the callback at 0.1 s is passed once per loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        float v = 0;
        int callbacks = 0;
        int stepCompletes = 0;
        int early = 0;
        Sequence s = Tweens::NewSequence()
                         .Append(Linear(v, 1, 0.25f))
                         .AppendInterval(0.25f)
                         .AppendCallback([&] { ++callbacks; })
                         .InsertCallback(0.1f, [&] { ++early; })
                         .SetLoops(2, c.type)
                         .OnStepComplete([&] { ++stepCompletes; });
        int frame = 0;
        const int frames[] = {8, 38, 53, 60};
        for (std::size_t i = 0; i < 4; ++i) {
            // The sample frames are absolute, so only the distance from the previous one is
            // stepped.
            Frames(frames[i] - frame);
            frame = frames[i];
            EXPECT_NEAR(v, c.samples[i], 1e-4f) << "frame " << frame;
        }
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(early, 2);
        EXPECT_EQ(stepCompletes, 2);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(TweenSequenceTest, ARestartingSequenceGoesBackToItsStartValues)
{
    float v = 0;
    std::vector<float> samples;
    // Each loop must run from the original 0. If a new loop took its start from where the last one
    // ended, it would go from 1 to 1 and the samples of 0.5 would be missing.
    Tweens::NewSequence().Append(Linear(v, 1, 0.5f)).SetLoops(3);
    for (int i = 0; i < 6; ++i) {
        Frames(15);
        // Samples at frames 30 and 60 fall on a loop boundary and read the finished loop's end
        // value, 1, not the next loop's start.
        samples.push_back(v);
    }
    const std::vector<float> expected{0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f};
    ASSERT_EQ(samples.size(), expected.size());
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(samples[i], expected[i], 1e-4f) << i;
}

TEST_F(TweenSequenceTest, AYoyoSequenceComesBackAndRunsItsCallbacksBothWays)
{
    float v = 0;
    std::vector<std::string> log;
    Tweens::NewSequence()
        .Append(Linear(v, 1, 0.5f))
        .InsertCallback(0.25f, Mark(log, "mid"))
        .SetLoops(2, LoopType::Yoyo);
    Frames(30);
    EXPECT_EQ(v, 1.0f);
    Frames(15);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(v, 0.0f);
    // The turn is at frame 30, and the way back passes 0.25 s another 15 frames later, hence 45.
    EXPECT_EQ(log, (std::vector<std::string>{"mid@15", "mid@45"}));
}

TEST_F(TweenSequenceTest, KillingASequenceWithCompletionFinishesEverythingInIt)
{
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        float a = 0, b = 0;
        std::vector<std::string> log;
        Sequence s = Tweens::NewSequence()
                         .SetId("popup")
                         .Append(Linear(a, 1, 0.5f))
                         .AppendCallback(Mark(log, "between"))
                         .Append(Linear(b, 1, 0.5f).OnComplete(Mark(log, "b done")))
                         .OnComplete(Mark(log, "done"));
        Frames(15);
        // The count is of the sequence found by its id; the two tweens inside it are not added to
        // it.
        EXPECT_EQ(Tweens::Kill("popup", complete), 1);
        EXPECT_FALSE(s.IsActive());
        if (complete) {
            EXPECT_EQ(a, 1.0f);
            EXPECT_EQ(b, 1.0f);
            // Completion happens inside the Kill call, so the remaining callbacks carry the
            // current frame number. They still run in timeline order, with the sequence's own
            // completion last.
            const std::string now = "@" + std::to_string(Time::FrameCount());
            EXPECT_EQ(log, (std::vector<std::string>{"between" + now, "b done" + now, "done" + now}));
        } else {
            EXPECT_NEAR(a, 0.5f, 1e-4f);
            EXPECT_EQ(b, 0.0f);
            EXPECT_TRUE(log.empty());
        }
        // Runs beyond the sequence's 1 s to show that nothing of it keeps moving b after the kill.
        Frames(60);
        EXPECT_EQ(b, complete ? 1.0f : 0.0f);
    }
}

TEST_F(TweenSequenceTest, TweensInASequenceAreDrivenOnlyByIt)
{
    float v = 0;
    Tween inner = Linear(v, 1, 0.5f).SetId("inner");
    Sequence s = Tweens::NewSequence().AppendInterval(0.5f).Append(inner);
    // Neither way of stopping the placed tween works: the search by id finds 0 tweens, and killing
    // through its own handle is refused with a log message and leaves it active.
    EXPECT_EQ(Tweens::Kill("inner"), 0);
    inner.Kill();
    EXPECT_TRUE(LogSink().Contains("Tween: a tween inside a sequence is controlled by its sequence"));
    EXPECT_TRUE(inner.IsActive());
    // Frame 29 is just before the tween's place at 0.5 s. The 31 frames after it reach frame 60,
    // the end of the sequence.
    Frames(29);
    EXPECT_EQ(v, 0.0f); // waits for its place in the timeline
    Frames(31);
    EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenSequenceTest, OnlyUnstartedLooseTweensCanBePlaced)
{
    float v = 0;
    Tween running = Linear(v, 1, 1.0f);
    // One frame is enough to start the tween, after which a sequence refuses it and stays at
    // length 0.
    Frames(1);
    Sequence s = Tweens::NewSequence().Append(running);
    EXPECT_EQ(s.Duration(), 0.0f);
    EXPECT_TRUE(LogSink().Contains("Tween: only a tween that has not started and is in no sequence can go into one"));
    Tween placed = Linear(v, 1, 1.0f);
    Sequence other = Tweens::NewSequence().Append(placed);
    // Two refusals in one chain: the first tween already belongs to the other sequence, and a
    // sequence cannot contain itself. The chain carries on after a refusal.
    s.Append(placed).Append(s);
    EXPECT_EQ(s.Duration(), 0.0f);
    EXPECT_FLOAT_EQ(other.Duration(), 1.0f);
    // A sequence that has started keeps its timeline.
    Frames(1);
    other.Append(Linear(v, 0, 1.0f));
    EXPECT_FLOAT_EQ(other.Duration(), 1.0f);
    EXPECT_TRUE(LogSink().Contains("Tween: a sequence that has started cannot change"));
}

TEST_F(TweenSequenceTest, ASequenceGoesOnWhenATweenInItLosesItsTarget)
{
    GameObject* go = GameObject::Create("doomed");
    float v = 0;
    int ended = 0;
    Tweens::NewSequence()
        .Append(Tweens::Move(go->GetTransform(), {1, 0, 0}, 0.5f))
        .Join(Linear(v, 1, 1.0f))
        .AppendCallback([&] { ++ended; });
    // The object goes at frame 10, in the middle of its 0.5 s move. The joined tween needs 60
    // frames, so the 70 stepped in total must bring it to 1 and run the callback once.
    Frames(10);
    Object::Destroy(go);
    Frames(60);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(ended, 1);

    // A sequence whose own target goes stops silently.
    GameObject* owner = GameObject::Create("owner");
    // Here the target is set on the sequence itself. Its callback was due at 0.5 s, so a count
    // still at 1 after 70 frames shows that it was dropped with the owner.
    Tweens::NewSequence().SetTarget(owner).AppendInterval(0.5f).AppendCallback([&] { ++ended; });
    Frames(10);
    Object::Destroy(owner);
    Frames(60);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

} // namespace
