/*
 * Checks the arithmetic of animation curves, then reads a curve, a vector and an enum from a JSON
 * asset. The first part needs no engine and compares sampled values with results worked out by
 * hand. The second registers a small config type by reflection, writes an asset to a temporary
 * resources folder and loads it through the resource system. That fixture restores the previous
 * folder and clears the cache, so nothing it loaded reaches another test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/app/Application.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenState.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace curvetest {

/// A designer's asset with the value types the game's templates and configs hold.
class BounceConfig {
public:
    virtual ~BounceConfig() = default;
    AnimationCurve bounce;
    Vector4 uvRect;
    // Differs from the asset's "Fixed", so the test can tell a value that was read from one left
    // at its default.
    TweenUpdate update = TweenUpdate::Normal;
};

// The names given here are the keys the asset uses under "fields".
REFLECT_TYPE(BounceConfig)
{
    type.Field("bounce", &BounceConfig::bounce)
        .Field("uvRect", &BounceConfig::uvRect)
        .Field("update", &BounceConfig::update);
}

} // namespace curvetest

namespace {

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds)
{
    // The keys below give time, value, in-tangent and out-tangent in that order. The key at time 1
    // is listed before the one at 0 on purpose, to show that the constructor sorts them.
    const float inf = std::numeric_limits<float>::infinity();
    // A hop: up with slope 4, flat at the top, down to 0; then a step held until the last key.
    const AnimationCurve hop({Keyframe{1.0f, 1.0f, 0.0f, 0.0f}, Keyframe{0.0f, 0.0f, 0.0f, 4.0f},
                              Keyframe{2.0f, 0.0f, -4.0f, inf}, Keyframe{3.0f, 5.0f, 0.0f, 0.0f}});
    struct Case {
        float time, value;
    };
    const Case cases[] = {
        {-1.0f, 0.0f}, // before the first key: its value
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {2.0f, 0.0f},
        // h00·0 + h10·1·4 + h01·1 + h11·1·0 at s = 0.5: 0.125·4 + 0.5
        {0.5f, 1.0f},
        {1.5f, 1.0f}, // mirror of the rise
        {2.5f, 0.0f}, // an infinite out-tangent holds the value
        {3.0f, 5.0f},
        {9.0f, 5.0f}, // after the last key: its value
    };
    // At 1.5 the fall gives 0.5 * 1 + (-0.125) * (-4) = 1, the same as the rise at 0.5.
    for (const Case& c : cases) EXPECT_NEAR(hop.Evaluate(c.time), c.value, 1e-5f) << "t = " << c.time;
    EXPECT_EQ(hop.Keys().front().time, 0.0f) << "keys are kept sorted";
    // A NaN time must give a plain number, not spread into whatever the curve drives.
    EXPECT_EQ(hop.Evaluate(std::nanf("")), 0.0f);

    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    // From (0, 2) to (4, 10) the slope is 2, so the value at time 1 is 2 + 2 = 4.
    EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 10).Evaluate(1.0f), 4.0f, 1e-5f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f); // slow start
    AnimationCurve edited;
    // AddKey returns the key's index after sorting. The key at 0 goes in front and takes index 0,
    // which moves the key at 1 to index 1; replacing that one returns 1 and leaves the length at
    // 2.
    EXPECT_EQ(edited.AddKey(1.0f, 3.0f), 0);
    EXPECT_EQ(edited.AddKey(0.0f, 1.0f), 0);
    EXPECT_EQ(edited.AddKey(1.0f, 2.0f), 1) << "a key at the same time replaces it";
    EXPECT_EQ(edited.Length(), 2);
    EXPECT_NEAR(edited.Evaluate(1.0f), 2.0f, 1e-6f);
}

class CurveAssetTest : public testsupport::EngineTest {
protected:
    // The old directory is saved in the initialiser list, before the body overwrites the setting.
    CurveAssetTest() : dir(testsupport::MakeTempDir("lanedash-curves")), saved(Application::ResourcesDirectory())
    {
        std::filesystem::create_directories(dir + "/Configs");
        Application::SetResourcesDirectory(dir);
    }
    ~CurveAssetTest() override
    {
        Application::SetResourcesDirectory(saved);
        // The cache is emptied so that a later load of the same path can't return an asset from
        // the folder being removed.
        Resources::ClearCache();
        std::filesystem::remove_all(dir);
    }
    std::string dir, saved;
};

TEST_F(CurveAssetTest, CurvesVector4AndTweenLoopsReadFromAssets)
{
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before Load opens it. The keys are out of order and leave out some tangents.
    std::ofstream(dir + "/Configs/Bounce.json") << R"({"type": "BounceConfig", "fields": {
        "bounce": {"Keys": [{"time": 1, "value": 0, "inTangent": -4},
                            {"time": 0, "value": 0, "outTangent": 4},
                            {"time": 0.5, "value": 1}]},
        "uvRect": {"x": 0, "y": 0.5, "z": 1, "w": 0.5},
        "update": "Fixed"}})";
    auto config = Resources::Load<curvetest::BounceConfig>("Configs/Bounce");
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->bounce.Length(), 3);
    EXPECT_NEAR(config->bounce.Evaluate(0.5f), 1.0f, 1e-6f);
    // The two halves mirror each other only if the tangents left out at the middle key are zero;
    // both sides then give 0.5 + 0.125 * 0.5 * 4 = 0.75.
    EXPECT_NEAR(config->bounce.Evaluate(0.25f), config->bounce.Evaluate(0.75f), 1e-5f);
    EXPECT_EQ(config->uvRect.y, 0.5f);
    EXPECT_EQ(config->uvRect.w, 0.5f);
    EXPECT_EQ(config->update, TweenUpdate::Fixed);
    // Loading could succeed and still report a field it didn't understand; the log must hold no
    // error.
    EXPECT_EQ(LogSink().Count(LogLevel::Error), 0u);
}

} // namespace
