/*
 * Runs tweens through engine frames of 1/60 s and checks values, callbacks and handles after a
 * counted number of frames, so 30 frames stand for half a second. A test makes a tween, sets it up
 * through chained calls and then advances time with Frames. Float tweens from the fixture's helper
 * share one field, so tests with several cases reset it and stop tweens that would outlast a case.
 * Midway values are compared with a tolerance, but end values mostly have to be exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class TweenTest : public testsupport::EngineTest {
protected:
    // The position is set in world space while the object has no parent; tests that need a
    // hierarchy attach one afterwards.
    Transform* MakeTransform(Vector3 position = {})
    {
        Transform* t = GameObject::Create("tweened")->GetTransform();
        t->SetPosition(position);
        return t;
    }
    /// A float tween from `value` (0 unless set) to `to`.
    Tween FloatTween(float to, float duration)
    {
        // Both lambdas work on the fixture's field, so writing to `value` before the tween starts
        // changes where it starts from. The default ease is not linear, and tests that expect
        // proportional values set Ease::Linear themselves.
        return Tweens::Value([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }

    float value = 0.0f;
};

// Compares the components with plain equality, so an end position off by a rounding error fails.
void ExpectExactly(Vector3 actual, Vector3 expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

TEST_F(TweenTest, MoveReachesItsEndExactlyOnTheFrameItsDurationEnds)
{
    struct Case {
        float duration;
        int frames; // at 1/60 s
    };
    // The frame count is duration times 60, for example 0.35 * 60 = 21. Steps of 1/60 s add up
    // inexactly in floats, so these rows catch a tween that ends a frame early or late. A duration
    // of zero still takes one frame.
    for (const Case c : {Case{0.5f, 30}, Case{0.35f, 21}, Case{1.0f, 60}, Case{0.25f, 15}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.duration);
        const Vector3 to{1.3f, -2.7f, 0.1f};
        Transform* t = MakeTransform({0.2f, 0.4f, 9.0f});
        int completed = 0;
        Tween tween = Tweens::Move(t, to, c.duration).OnComplete([&] { ++completed; });
        // For the zero duration this runs no frames at all, which shows that creating the tween
        // does not move the target yet.
        Frames(c.frames - 1);
        EXPECT_FALSE(t->Position() == to);
        EXPECT_EQ(completed, 0);
        Frames(1);
        ExpectExactly(t->Position(), to);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
        // Further frames must not report completion a second time.
        Frames(10);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, MoveWorksInWorldSpaceAndLocalMoveInTheParentsSpace)
{
    Transform* parent = MakeTransform({10, 0, 0});
    Transform* world = MakeTransform();
    Transform* local = MakeTransform();
    // Passing false keeps the local position, so both children sit at world x 10 before they move.
    // World x 1 then means local 1 - 10 = -9, and local x 1 means world 10 + 1 = 11.
    world->SetParent(parent, false);
    local->SetParent(parent, false);
    Tweens::Move(world, {1, 0, 0}, 0.5f);
    Tweens::LocalMove(local, {1, 0, 0}, 0.5f);
    Frames(30);
    EXPECT_EQ(world->Position(), Vector3(1, 0, 0));
    EXPECT_EQ(world->LocalPosition(), Vector3(-9, 0, 0));
    EXPECT_EQ(local->Position(), Vector3(11, 0, 0));
}

TEST_F(TweenTest, TheEaseShapesTheWayThereAndOutQuadIsTheDefault)
{
    struct Case {
        const char* name;
        std::function<void(Tween&)> setup;
        float atHalfTime;
    };
    // Expected fractions at k = 0.5: out-quad gives 1 - 0.5 * 0.5 = 0.75, in-quad 0.25 and the
    // cubic 0.125. The curve in the last row would hold the value at 0 if the later SetEase did
    // not replace it.
    const Case cases[] = {
        {"default", [](Tween&) {}, 0.75f},
        {"linear", [](Tween& t) { t.SetEase(Ease::Linear); }, 0.5f},
        {"in-quad", [](Tween& t) { t.SetEase(Ease::InQuad); }, 0.25f},
        {"custom", [](Tween& t) { t.SetEase([](float k) { return k * k * k; }); }, 0.125f},
        {"curve replaced by an ease", [](Tween& t) { t.SetEase([](float) { return 0.0f; }).SetEase(Ease::Linear); },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        Tween t = FloatTween(8.0f, 1.0f);
        c.setup(t);
        Frames(30);
        EXPECT_NEAR(value, 8.0f * c.atHalfTime, 1e-3f);
        Frames(30);
        EXPECT_EQ(value, 8.0f);
    }
}

TEST_F(TweenTest, KillLeavesTheTargetWhereItIsUnlessAskedToComplete)
{
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Transform* t = MakeTransform({0, 0, 0});
        std::vector<std::string> calls;
        // The linear ease makes the halfway position exactly predictable: x is 2 of 4 after 30 of
        // 60 frames.
        Tween tween = Tweens::Move(t, {4, 0, 0}, 1.0f)
                          .SetEase(Ease::Linear)
                          .OnComplete([&] { calls.push_back("complete"); })
                          .OnKill([&] { calls.push_back("kill"); });
        Frames(30);
        tween.Kill(complete);
        EXPECT_FALSE(tween.IsActive());
        if (complete) {
            ExpectExactly(t->Position(), {4, 0, 0});
            // A completing kill first jumps to the end and reports completion, then reports the
            // kill; a plain kill reports just the latter.
            EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
        } else {
            EXPECT_NEAR(t->Position().x, 2.0f, 1e-4f);
            EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
        }
        // A killed tween never touches its target again.
        t->SetPosition({-1, -1, -1});
        Frames(60);
        ExpectExactly(t->Position(), {-1, -1, -1});
        EXPECT_EQ(calls.size(), complete ? 2u : 1u);
    }
}

TEST_F(TweenTest, IdsAreComparedByValue)
{
    // The two ints serve as distinct addresses; their values play no part.
    int a = 0;
    int b = 0;
    // The text joined at run time has its own storage, so the ids match only if their characters
    // are compared and not their pointers.
    EXPECT_EQ(TweenId(&a, "follow"), TweenId(&a, std::string("fol") + "low"));
    EXPECT_NE(TweenId(&a, "follow"), TweenId(&a, "fov"));
    EXPECT_NE(TweenId(&a, "follow"), TweenId(&b, "follow"));
    EXPECT_NE(TweenId(&a, "follow"), TweenId(&a));
    EXPECT_NE(TweenId(&a, "follow"), TweenId("follow"));
    EXPECT_EQ(TweenId("shakecam"), TweenId(std::string("shakecam")));
    EXPECT_EQ(TweenId(&a), TweenId(static_cast<const void*>(&a)));
    EXPECT_TRUE(TweenId().IsNone());
    // An engine object is one id whichever type its pointer has.
    Transform* t = MakeTransform();
    // Converting to a base class can change the address in C++, so ids built from both pointer
    // types have to agree.
    EXPECT_EQ(TweenId(t, "x"), TweenId(static_cast<const Object*>(t), "x"));
}

TEST_F(TweenTest, KillByAnIdBuiltAgainStopsOnlyTheTweensWithThatId)
{
    Transform* cam = MakeTransform();
    // Two ids share the object and differ in text, and the third has text alone, so a kill that
    // matched on the object only would stop one tween too many.
    Tween follow = Tweens::Move(cam, {5, 0, 0}, 1.0f).SetId(TweenId(cam, "follow"));
    Tween fov = FloatTween(70.0f, 1.0f).SetId(TweenId(cam, "fov"));
    Tween shake = FloatTween(1.0f, 1.0f).SetId("shakecam");
    Frames(10);
    EXPECT_EQ(Tweens::PlayingCount(TweenId(cam, "follow")), 1);
    EXPECT_TRUE(Tweens::IsTweening("shakecam"));

    EXPECT_EQ(Tweens::Kill(TweenId(cam, std::string("fol") + "low")), 1);
    EXPECT_FALSE(follow.IsActive());
    EXPECT_TRUE(fov.IsActive());
    EXPECT_TRUE(shake.IsActive());
    EXPECT_EQ(Tweens::PlayingCount(TweenId(cam, "follow")), 0);
    const Vector3 stopped = cam->Position();
    Frames(60);
    ExpectExactly(cam->Position(), stopped);
    EXPECT_EQ(Tweens::Kill(TweenId()), 0); // no id matches nothing, not everything
    // The other two tweens have ended by themselves: 10 + 60 frames is more than their 60.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PausedTweensDoNotCountAsPlaying)
{
    Tween t = FloatTween(1.0f, 1.0f).SetId("x");
    // Paused before its first frame, the tween is still active but makes no progress. The 30
    // frames spent paused do not count, so it needs a full 60 after Play.
    t.Pause();
    EXPECT_EQ(Tweens::PlayingCount("x"), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    t.Play();
    EXPECT_EQ(Tweens::PlayingCount("x"), 1);
    Frames(60);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillByTargetAndCompleteById)
{
    Transform* a = MakeTransform();
    Transform* b = MakeTransform();
    Tween moveA = Tweens::Move(a, {1, 0, 0}, 1.0f);
    Tween scaleA = Tweens::Scale(a, 2.0f, 1.0f);
    Tween moveB = Tweens::Move(b, {1, 0, 0}, 1.0f).SetId("b");
    int bCompleted = 0;
    moveB.OnComplete([&] { ++bCompleted; });
    // A value tween is found by the target it is given.
    Tween valueA = FloatTween(1.0f, 1.0f).SetTarget(a);
    Frames(6);
    // The count covers the move, the scale and the value tween, the last of which is tied to the
    // object by SetTarget alone.
    EXPECT_EQ(Tweens::KillTarget(a), 3);
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(scaleA.IsActive());
    EXPECT_FALSE(valueA.IsActive());
    EXPECT_TRUE(moveB.IsActive());

    // Only 6 of the 60 frames have run, so the end position and the callback come from Complete
    // itself.
    EXPECT_EQ(Tweens::Complete("b"), 1);
    ExpectExactly(b->Position(), {1, 0, 0});
    EXPECT_EQ(bCompleted, 1);
    EXPECT_FALSE(moveB.IsActive());
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth)
{
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> samples; // every 15 frames (0.25 s), loops of 0.5 s from 0 to 1
        int stepCompletes;
        bool endsActive;
    };
    // A sample taken at the end of a loop shows that loop's end value, so restart reads 1 at 0.5 s
    // and not 0. Two yoyo loops finish back at 0, three finish at 1. The endless case takes 8
    // samples of 15 frames, 2 s in all, which makes 4 loops of 0.5 s.
    const Case cases[] = {
        {"once", 1, LoopType::Restart, {0.5f, 1.0f, 1.0f, 1.0f}, 1, false},
        {"restart x2", 2, LoopType::Restart, {0.5f, 1.0f, 0.5f, 1.0f}, 2, false},
        {"yoyo x2", 2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}, 2, false},
        {"yoyo x3", 3, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}, 3, false},
        {"yoyo forever", -1, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        int steps = 0;
        int completes = 0;
        Tween t = FloatTween(1.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        for (float expected : c.samples) {
            Frames(15);
            EXPECT_NEAR(value, expected, 1e-4f);
        }
        EXPECT_EQ(steps, c.stepCompletes);
        // An endless tween reports its steps but has no completion to report.
        EXPECT_EQ(completes, c.endsActive ? 0 : 1);
        EXPECT_EQ(t.IsActive(), c.endsActive);
        // An endless tween would go on writing to the shared value after its case is over.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, CompletingAnEndlessLoopEndsTheLoopItIsIn)
{
    // A pass lasts 30 frames, so 15 is the middle of the way up and 45 the middle of the way back.
    // Complete ends at the goal of the current pass: 1 in the first case and 0 in the second.
    for (int frames : {15, 45}) { // in the forward and in the backward pass
        SCOPED_TRACE(frames);
        value = 0.0f;
        Tween t = FloatTween(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
        Frames(frames);
        t.Complete();
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(value, frames < 30 ? 1.0f : 0.0f);
    }
}

TEST_F(TweenTest, RelativeAddsToTheStartAndFromStartsAtTheGivenValue)
{
    Transform* t = MakeTransform({2, 0, 0});
    // The end is the start plus the given vector: (2, 0, 0) + (1, 1, 0) = (3, 1, 0).
    Tweens::Move(t, {1, 1, 0}, 0.5f).SetRelative();
    Frames(30);
    ExpectExactly(t->Position(), {3, 1, 0});

    value = 1.0f;
    // From swaps the ends: the value jumps to 5 and runs back to the 1 it had. The distance of 4
    // takes 30 frames, so one linear frame takes off 4/30.
    Tween from = FloatTween(5.0f, 0.5f).From().SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(value, 5.0f - 4.0f / 30.0f, 1e-4f);
    Frames(29);
    EXPECT_EQ(value, 1.0f);

    value = 1.0f;
    FloatTween(2.0f, 0.5f).From().SetRelative(); // from 1 + 2 back to 1
    Frames(1);
    // Starting at 3 with the default ease, the first frame leaves about 2.87. Starting at 2, with
    // the relative flag ignored, would fail this bound.
    EXPECT_GT(value, 2.5f);
    Frames(29);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ARelativeYoyoScalePulsesAroundTheRestingSize)
{
    Transform* button = MakeTransform();
    // One pass takes 0.4 * 60 = 24 frames. The scale goes from 1 to 1 - 0.15 = 0.85 and back to 1,
    // and half of the next pass gives 0.925, so the offset does not add up from loop to loop.
    Tweens::Scale(button, -0.15f, 0.4f).SetRelative().SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    Frames(24);
    EXPECT_NEAR(button->LocalScale().x, 0.85f, 1e-5f);
    Frames(24);
    EXPECT_NEAR(button->LocalScale().x, 1.0f, 1e-5f);
    Frames(12);
    EXPECT_NEAR(button->LocalScale().y, 0.925f, 1e-5f);
}

TEST_F(TweenTest, ADelayHoldsTheTweenAndItsStart)
{
    value = 3.0f;
    int started = 0;
    float seenAtStart = -1.0f;
    Tween t = FloatTween(6.0f, 0.5f).SetDelay(0.5f).OnStart([&] {
        ++started;
        seenAtStart = value;
    });
    // The total includes the delay: 0.5 + 0.5 = 1 s.
    EXPECT_NEAR(t.Duration(true), 1.0f, 1e-6f);
    Frames(29);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(started, 0);
    value = 4.0f; // the start value is read when the delay is over
    Frames(1);
    EXPECT_EQ(started, 1);
    // OnStart runs before the tween's first write, so it still sees the value set from outside.
    EXPECT_EQ(seenAtStart, 4.0f);
    // The delay took 30 frames and the tween takes 30 more, so after these 29 it is one frame
    // short of its end.
    Frames(29);
    EXPECT_LT(value, 6.0f);
    Frames(1);
    EXPECT_EQ(value, 6.0f);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, CallbacksRunInOrder)
{
    std::vector<std::string> calls;
    int updates = 0;
    FloatTween(1.0f, 0.1f)
        .SetLoops(2)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { calls.push_back("step"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    // More frames than the tween needs: two loops of 0.1 s take 12 frames, and the update count
    // must stop there.
    Frames(20);
    // The last loop reports its step before the completion, and a tween that ends by itself
    // reports the kill too.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
    EXPECT_EQ(updates, 12); // 0.2 s of 1/60 s frames
}

TEST_F(TweenTest, ATimeScaleOfZeroFreezesGameTimeTweensOnly)
{
    for (TweenUpdate loop : {TweenUpdate::Normal, TweenUpdate::Late}) {
        SCOPED_TRACE(static_cast<int>(loop));
        Time::SetTimeScale(0.0f);
        // The lambdas refer to these locals, so both tweens have to finish within the iteration:
        // the unscaled one after 30 frames, the scaled one after 15 more.
        float scaled = 0.0f;
        float unscaled = 0.0f;
        Tweens::Value([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f).SetUpdate(loop);
        Tweens::Value([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f)
            .SetUpdate(loop)
            .SetUnscaled();
        Frames(30);
        EXPECT_EQ(scaled, 0.0f);
        EXPECT_EQ(unscaled, 1.0f);
        // Twice as fast: half the frames.
        Time::SetTimeScale(2.0f);
        // At scale 2 a frame advances game time by 2/60 s, so 15 frames cover the 0.5 s. No time
        // from the frozen frames has been carried over.
        Frames(15);
        EXPECT_EQ(scaled, 1.0f);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(TweenTest, EachTweenAdvancesInTheLoopItWasGiven)
{
    // Read in a component's LateUpdate: normal tweens have moved this frame, late tweens not yet.
    struct Reader : Component {
        std::function<float()> read;
        float seen = -1.0f;
        void LateUpdate() override { seen = read(); }
    };
    struct Case {
        TweenUpdate loop;
        int frames;
        float seenInLateUpdate;
        float afterFrames;
    };
    const Case cases[] = {
        {TweenUpdate::Normal, 3, 3.0f / 60.0f, 3.0f / 60.0f},
        {TweenUpdate::Late, 3, 2.0f / 60.0f, 3.0f / 60.0f},
        {TweenUpdate::Fixed, 3, 0.04f, 0.04f}, // 0.05 s of frames hold two fixed steps of 0.02 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loop));
        value = 0.0f;
        auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
        // Set before any frame runs, because calling an empty std::function in LateUpdate would
        // throw.
        reader->read = [this] { return value; };
        // Going linearly from 0 to 1 in one second makes the value equal to the elapsed seconds,
        // so the expected numbers can be read as times.
        FloatTween(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(c.loop);
        Frames(c.frames);
        EXPECT_NEAR(reader->seen, c.seenInLateUpdate, 1e-5f);
        EXPECT_NEAR(value, c.afterFrames, 1e-5f);
        Object::Destroy(reader->GetGameObject());
        // The one-second tween is far from done after 3 frames and would write into the next
        // case's value.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, RotationTurnsTheShortestWay)
{
    Transform* t = MakeTransform();
    // From 350 to 10 degrees the short way is 20 degrees through 0, so the halfway rotation is the
    // identity. The long way round would be at 180 degrees there.
    t->SetRotation(Quaternion::Euler(0, 350, 0));
    Tweens::Rotate(t, Vector3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_LT(Quaternion::Angle(t->Rotation(), Quaternion::Identity()), 1e-2f) << t->EulerAngles().y;
    Frames(30);
    EXPECT_NEAR(t->EulerAngles().y, 10.0f, 1e-3f);

    // Local rotation under a turned parent.
    Transform* parent = MakeTransform();
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    Transform* child = MakeTransform();
    child->SetParent(parent, false);
    Tweens::LocalRotate(child, Quaternion::Euler(0, 45, 0), 0.5f);
    Frames(30);
    // The parent's 90 degrees add to the local 45, giving 135 in world space.
    EXPECT_NEAR(child->EulerAngles().y, 135.0f, 1e-3f);
    EXPECT_NEAR(child->LocalEulerAngles().y, 45.0f, 1e-3f);

    // Relative: turned by the value.
    Tweens::LocalRotate(child, Vector3(0, 30, 0), 0.5f).SetRelative();
    Frames(30);
    // The turn starts from the 45 degrees left by the tween before: 45 + 30 = 75.
    EXPECT_NEAR(child->LocalEulerAngles().y, 75.0f, 1e-3f);
}

TEST_F(TweenTest, VectorColourAndAlphaValues)
{
    Vector2 v2{};
    Color colour{0.2f, 0.4f, 0.6f, 1.0f};
    Tweens::Value([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(3, -3), 0.5f);
    Tweens::Fade([&] { return colour; }, [&](Color c) { colour = c; }, 0.0f, 0.5f);
    Frames(15);
    colour.r = 0.9f; // another writer of the colour: the fade only touches alpha
    Frames(15);
    EXPECT_EQ(v2, Vector2(3, -3));
    // Red keeps the 0.9 written halfway, which a fade that stored the whole starting colour would
    // have put back to 0.2.
    EXPECT_EQ(colour, Color(0.9f, 0.4f, 0.6f, 0.0f));

    // A colour tween writes all four channels, so alpha also returns from 0 to 1.
    Tweens::Value([&] { return colour; }, [&](Color c) { colour = c; }, Color::White(), 0.5f);
    Frames(30);
    EXPECT_EQ(colour, Color::White());
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsSilently)
{
    GameObject* go = GameObject::Create("doomed");
    Transform* t = go->GetTransform();
    int calls = 0;
    // Both callbacks raise the same counter, so a zero later proves that neither completion nor
    // kill was reported.
    Tween move = Tweens::Move(t, {5, 0, 0}, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    int setterCalls = 0;
    struct Marker : Component {};
    auto* component = go->AddComponent<Marker>();
    // Its lambdas do not touch the object, so the link made by SetTarget is what ties this tween
    // to the object's life. The local name hides the fixture's field.
    Tween value = Tweens::Value([] { return 0.0f; }, [&](float) { ++setterCalls; }, 1.0f, 1.0f).SetTarget(component);
    Frames(10);
    const int settersBefore = setterCalls;
    Object::Destroy(go);
    Frames(60); // the object is freed at the end of the first of these frames
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(calls, 0);
    // The count may not grow even in the frame during which the destroyed object still waits to be
    // freed.
    EXPECT_EQ(setterCalls, settersBefore);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Completing or killing the finished tweens does nothing.
    move.Complete();
    move.Kill(true);
    EXPECT_EQ(Tweens::KillTarget(t, true), 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, AFinishedOrEmptyHandleIsSafeToUse)
{
    Tween t = FloatTween(1.0f, 0.1f);
    Frames(10);
    ASSERT_FALSE(t.IsActive());
    // Settings made on a finished tween have no effect: this callback fails the test if the
    // Complete or Kill below should run it.
    t.SetEase(Ease::InBack).SetLoops(3).SetId("gone").OnComplete([] { ADD_FAILURE(); });
    t.Pause();
    t.Play();
    // Restart does not revive a finished tween, and the value is still 1 at the end of the test.
    t.Restart();
    t.Complete();
    t.Kill(true);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0.0f);
    EXPECT_EQ(Tweens::PlayingCount("gone"), 0);
    // A default-constructed handle refers to no tween, yet chaining and killing through it are
    // accepted.
    Tween empty;
    empty.SetId("x").Kill();
    EXPECT_FALSE(empty.IsActive());
    Frames(10);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, RestartGoesBackToTheStartValue)
{
    Tween t = FloatTween(1.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-5f);
    t.Restart();
    // Restart writes the start value at once, without waiting for a frame.
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(t.Elapsed(), 0.0f);
    // The 15 frames run earlier no longer count; the full 30 are needed again.
    Frames(29);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens)
{
    // Declared before it is assigned, so the callback can capture it by reference and find the
    // finished handle in it when it runs.
    Tween self;
    self = FloatTween(1.0f, 1.0f).OnUpdate([&] { self.Kill(); });
    float chained = 0.0f;
    // The completion callback starts a second tween while tweens are being updated. That one
    // begins at 1 and takes 6 frames like the first, so 13 frames in total leave one to spare.
    Tween first = Tweens::Value([&] { return chained; }, [&](float v) { chained = v; }, 1.0f, 0.1f).OnComplete([&] {
        Tweens::Value([&] { return chained; }, [&](float v) { chained = v; }, 2.0f, 0.1f);
    });
    Frames(1);
    EXPECT_FALSE(self.IsActive());
    Frames(12);
    EXPECT_EQ(chained, 2.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, EachEngineHasItsOwnTweens)
{
    // Left running on purpose, so that the new engine has something it could wrongly inherit.
    FloatTween(1.0f, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    // Resetting first ends the old engine before the new one is constructed; assigning directly
    // would have both alive for a moment.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    value = 0.0f;
    FloatTween(1.0f, 0.5f);
    Frames(30);
    EXPECT_EQ(value, 1.0f);

    engine.reset();
    // Without an engine the call still returns a handle, which is inactive, and the log says why.
    EXPECT_FALSE(FloatTween(1.0f, 0.5f).IsActive());
    EXPECT_TRUE(LogSink().Contains("Tween: no engine is running"));
}

} // namespace
