/*
 * Checks punches and shakes, tweens that push a value away from where it is and bring it back. A
 * shared table of starters is run twice, once to the natural end and once killed with completion
 * midway, and both times the pose must match the snapshot taken before the start. The remaining
 * tests drive plain local variables through getter and setter lambdas to measure the offsets frame
 * by frame: their bounds, their fading and the random stream behind a shake.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

using TweenPunchShakeTest = testsupport::EngineTest;

// A snapshot held by value, so it keeps the starting pose while the transform and the test's
// variable go on changing.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Vector3 field; // a plain value (a camera's shake angles)
};

Pose PoseOf(const Transform* t, Vector3 field)
{
    return {t->LocalPosition(), t->LocalRotation(), t->LocalScale(), field};
}

// Strict comparison of stored components, used for the end of a tween: being merely close to the
// start is a failure. The rotation must match in sign too, although q and -q describe the same
// orientation.
void ExpectSamePose(const Pose& a, const Pose& b)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.position[i], b.position[i]);
        EXPECT_EQ(a.scale[i], b.scale[i]);
        EXPECT_EQ(a.field[i], b.field[i]);
    }
    EXPECT_EQ(a.rotation.x, b.rotation.x);
    EXPECT_EQ(a.rotation.y, b.rotation.y);
    EXPECT_EQ(a.rotation.z, b.rotation.z);
    EXPECT_EQ(a.rotation.w, b.rotation.w);
}

// Looser check that answers whether anything moved. Rotations count as equal below a small angle,
// so rounding in the quaternion alone is not taken for movement.
bool SamePose(const Pose& a, const Pose& b)
{
    return a.position == b.position && a.scale == b.scale && a.field == b.field &&
           Quaternion::Angle(a.rotation, b.rotation) < 1e-3f;
}

// One way to start an offset tween. The starter gets both a transform and a plain value and uses
// one of them, which lets the tests treat both kinds alike.
struct OffsetCase {
    const char* name;
    std::function<Tween(Transform*, Vector3*)> start;
};

// Built on the first call and shared by the tests that loop over it. The starters capture nothing
// themselves; the value lambdas copy the pointer they are given, so the variable behind it has to
// outlive the tween.
const std::vector<OffsetCase>& OffsetCases()
{
    static const std::vector<OffsetCase> cases = {
        {"punch position",
         [](Transform* t, Vector3*) {
             return Tweens::PunchPosition(t, {0.5f, 1, 0}, 0.5f, 10, 1);
         }},
        {"punch scale",
         [](Transform* t, Vector3*) {
             return Tweens::PunchScale(t, {0.17f, 0.17f, 0.17f}, 0.4f, 2, 1);
         }},
        {"punch rotation",
         [](Transform* t, Vector3*) {
             return Tweens::PunchRotation(t, {0, 0, 30}, 0.5f, 5, 0.5f);
         }},
        {"punch value",
         [](Transform*, Vector3* f) {
             return Tweens::Punch([f] { return *f; }, [f](Vector3 v) { *f = v; }, {2, 2, 2}, 0.5f);
         }},
        {"shake position",
         [](Transform* t, Vector3*) {
             return Tweens::ShakePosition(t, 0.5f, {1, 1, 1});
         }},
        {"shake rotation",
         [](Transform* t, Vector3*) {
             return Tweens::ShakeRotation(t, 0.6f, {20, 20, 20}, 8);
         }},
        {"shake value",
         [](Transform*, Vector3* f) {
             return Tweens::Shake([f] { return *f; }, [f](Vector3 v) { *f = v; }, 0.6f, {0.75f, 0.75f, 0.75f}, 8, 90);
         }},
    };
    return cases;
}

TEST_F(TweenPunchShakeTest, PunchAndShakeMoveAwayAndEndExactlyAtTheStart)
{
    for (const OffsetCase& c : OffsetCases()) {
        SCOPED_TRACE(c.name);
        Transform* t = GameObject::Create("target")->GetTransform();
        // Values such as 1.1 and 2.2 have no exact binary form, so adding an offset and taking it
        // away again could miss them by a last digit. The exact comparison at the end would show
        // that.
        t->SetLocalPosition({1.1f, 2.2f, -3.3f});
        t->SetLocalRotation(Quaternion::Euler(10, 20, 30));
        t->SetLocalScale({0.7f, 1.3f, 0.9f});
        Vector3 field{0.3f, -0.6f, 7.7f};
        const Pose start = PoseOf(t, field);

        Tween tween = c.start(t, &field);
        bool moved = false;
        // The longest case lasts 0.6 s, or 36 frames, so 60 frames leave room to finish and still
        // bound the loop if a tween never ends.
        for (int i = 0; i < 60 && tween.IsActive(); ++i) {
            Frames(1);
            moved = moved || !SamePose(PoseOf(t, field), start);
        }
        EXPECT_TRUE(moved);
        EXPECT_FALSE(tween.IsActive());
        ExpectSamePose(PoseOf(t, field), start);
    }
}

TEST_F(TweenPunchShakeTest, KillingWithCompletionMidwayAlsoRestoresTheStart)
{
    for (const OffsetCase& c : OffsetCases()) {
        SCOPED_TRACE(c.name);
        Transform* t = GameObject::Create("target")->GetTransform();
        t->SetLocalPosition({-4.1f, 0.2f, 5.3f});
        Vector3 field{1.5f, 2.5f, 3.5f};
        const Pose start = PoseOf(t, field);
        Tween tween = c.start(t, &field);
        // Seven frames are about 0.12 s, well inside the shortest case of 0.4 s, so the kill lands
        // while the target is displaced.
        Frames(7);
        EXPECT_FALSE(SamePose(PoseOf(t, field), start));
        tween.Kill(true);
        ExpectSamePose(PoseOf(t, field), start);
    }
}

TEST_F(TweenPunchShakeTest, APunchStaysWithinItsStrengthAndElasticityLimitsTheSwingBack)
{
    struct Case {
        float elasticity;
        float lowest; // lowest offset allowed, as a share of the punch
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, -0.5f}, Case{1.0f, -1.0f}}) {
        SCOPED_TRACE(c.elasticity);
        float x = 0.0f;
        // The value starts at 0, so x is the offset itself. The punch lasts 1 s, which the 60
        // frames below cover in full before x goes out of scope.
        Tweens::Punch([&] { return Vector3(x, 0, 0); }, [&](Vector3 v) { x = v.x; }, {2, 0, 0}, 1.0f, 4, c.elasticity);
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            lowest = std::fmin(lowest, x);
            highest = std::fmax(highest, x);
        }
        EXPECT_LE(highest, 2.0f);
        EXPECT_GT(highest, 1.5f); // the first kick nearly reaches the full punch
        // For elasticity 0.5 the floor is 2 * -0.5 = -1. The check further down wants the swing
        // below half of that, -0.5, so the lowest point has to lie between -1 and -0.5.
        EXPECT_GE(lowest, 2.0f * c.lowest - 1e-6f);
        if (c.elasticity > 0.0f) {
            EXPECT_LT(lowest, 2.0f * c.lowest * 0.5f); // and it does swing back
        }
        EXPECT_EQ(x, 0.0f);
    }
}

TEST_F(TweenPunchShakeTest, AShakeStaysWithinItsStrengthRepeatsPerEngineAndLeavesTheGameSequenceAlone)
{
    // Runs one full shake of 0.6 s, 36 frames, and returns the offset seen on each. The y strength
    // is 0, so that axis must stay at exactly 0 while x and z keep to their own limits.
    const auto run = [this] {
        Vector3 offset{};
        std::vector<Vector3> seen;
        Tweens::Shake([&] { return offset; }, [&](Vector3 v) { offset = v; }, 0.6f, {0.75f, 0.0f, 3.0f}, 8, 90);
        for (int i = 0; i < 36; ++i) {
            Frames(1);
            seen.push_back(offset);
            EXPECT_LE(std::fabs(offset.x), 0.75f + 1e-5f);
            EXPECT_EQ(offset.y, 0.0f);
            EXPECT_LE(std::fabs(offset.z), 3.0f + 1e-5f);
        }
        return seen;
    };
    Random::InitState(7);
    const std::vector<Vector3> first = run();
    // Drawn after the shake from a sequence seeded with 7. Reseeding and drawing straight away
    // must give the same number; had the shake used this sequence, the two draws would sit at
    // different places in it.
    const float drawnAfterShake = Random::Value();
    Random::InitState(7);
    EXPECT_EQ(Random::Value(), drawnAfterShake) << "the shake drew nothing from the game's sequence";

    const std::vector<Vector3> second = run(); // the effects stream has moved on
    // The old engine is destroyed before the new one is built. Assigning alone would construct the
    // second while the first was still alive.
    engine.reset();
    engine = std::make_unique<::engine::Engine>();
    const std::vector<Vector3> again = run(); // a new engine starts the stream afresh
    ASSERT_EQ(first.size(), again.size());
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact equality per frame: the fresh engine has to replay the first run, while at least
        // one frame of the second run must differ from it.
        EXPECT_EQ(first[i], again[i]) << i;
        differs = differs || !(first[i] == second[i]);
    }
    EXPECT_TRUE(differs);
}

TEST_F(TweenPunchShakeTest, AFadingShakeCalmsDownTowardsTheEnd)
{
    for (bool fade : {true, false}) {
        SCOPED_TRACE(fade);
        Vector3 offset{};
        // The shake lasts 60 frames, and the loop sums offset lengths separately for its first and
        // last 30. A straight-line fade would average 0.75 and then 0.25 of full strength, a ratio
        // of one third, so 0.6 separates fading from steady with some margin.
        Tweens::Shake([&] { return offset; }, [&](Vector3 v) { offset = v; }, 1.0f, {1, 1, 1}, 10, 90, fade);
        float early = 0.0f;
        float late = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            (i < 30 ? early : late) += offset.Magnitude();
        }
        if (fade) {
            EXPECT_LT(late, early * 0.6f);
        } else {
            EXPECT_GT(late, early * 0.6f);
        }
    }
}

} // namespace
