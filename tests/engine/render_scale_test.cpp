#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/prefs/Prefs.h"
#include "engine/render/RenderScale.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Seconds per frame, about 16.7 ms.
constexpr double Budget = 1.0 / 60.0;

/// Feeds `judgedSeconds` windows of frames taking `frame` each; answers how often the scale changed.
int Feed(AutoRenderScale& scale, double frame, int judgedSeconds)
{
    // Works out how many frames fill one judging window, which ends at a frame count or at a total
    // time, whichever comes first. At 125 ms a frame the second is full after 8 frames; at 8 ms
    // the 60 frames come first, after only 0.48 s.
    int perWindow = 0;
    double work = 0.0;
    while (perWindow < AutoRenderScale::WindowFrames && work < AutoRenderScale::WindowSeconds) {
        work += frame;
        ++perWindow;
    }
    int changes = 0;
    for (int i = 0; i < judgedSeconds * perWindow; ++i) changes += scale.AddFrame(frame) ? 1 : 0;
    return changes;
}

TEST(AutoRenderScaleTest, StepsDownWhenSlowFurtherWhenFarOverAndNeverBelowTheFloor)
{
    struct Case {
        const char* what;
        float start;
        double frameMs;
        float after;
    };
    const Case cases[] = {
        {"within the budget: stays", 1.0f, 14.0, 1.0f},
        {"a little slow: one step", 1.0f, 17.0, 0.875f},
        {"far too slow: two steps", 1.0f, 40.0, 0.75f},
        {"at the floor: stays", 0.375f, 40.0, 0.375f},
        {"one step above the floor, far too slow: stops at the floor", 0.5f, 40.0, 0.375f},
    };
    for (const Case& c : cases) {
        AutoRenderScale scale(Budget, c.start);
        Feed(scale, c.frameMs / 1000.0, 1);
        EXPECT_FLOAT_EQ(scale.Scale(), c.after) << c.what;
    }
}

TEST(AutoRenderScaleTest, WaitsASecondAfterAChangeAndStepsUpOnlyAfterThreeRoomySeconds)
{
    AutoRenderScale scale(Budget, 1.0f);
    EXPECT_EQ(Feed(scale, 0.020, 1), 1);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.875f);
    EXPECT_EQ(Feed(scale, 0.020, 1), 0) << "the second after a change settles and is not judged";
    EXPECT_EQ(Feed(scale, 0.020, 1), 1);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.75f);

    // 8 ms at 0.75 predicts about 11 ms at 0.875: room, but only three seconds of it step up.
    Feed(scale, 0.008, 1); // settling
    // Two roomy windows are not enough; the third, fed next, makes the step. Feeding them
    // separately shows exactly when it happens.
    EXPECT_EQ(Feed(scale, 0.008, 2), 0);
    EXPECT_EQ(Feed(scale, 0.008, 1), 1);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.875f);

    // Frames far slower than the rate are judged after a second of them, not after 60 frames.
    AutoRenderScale slow(Budget, 1.0f);
    // Seven frames add up to 0.875 s, just short of a window.
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(slow.AddFrame(0.125));
    EXPECT_TRUE(slow.AddFrame(0.125)) << "eight frames of 125 ms make a second";
    EXPECT_FLOAT_EQ(slow.Scale(), 0.75f);

    // Frames that would only just fit at the next step keep the scale where it is.
    AutoRenderScale tight(Budget, 0.75f);
    // At the next step 10 ms would become 10 * (0.875 / 0.75)^2, about 13.6 ms. That is under the
    // budget but leaves too little room, and stepping up could start a swing between two scales.
    EXPECT_EQ(Feed(tight, 0.010, 10), 0);
}

TEST(AutoRenderScaleTest, SettlesWithoutPumpingWhenTheCostFollowsThePixels)
{
    // Costs grow with the pixel count: 24 ms at full size, so about 0.75 fits the budget.
    for (double fullMs : {24.0, 12.0, 60.0}) {
        AutoRenderScale scale(Budget, 1.0f);
        int changes = 0;
        int lateChanges = 0;
        for (int second = 0; second < 120; ++second) {
            // The frame time follows the scale reached so far, closing the loop. At 24 ms full
            // size, 0.875 still costs 18.4 ms while 0.75 costs 13.5 ms.
            const double frame = fullMs / 1000.0 * scale.Scale() * scale.Scale();
            const int now = Feed(scale, frame, 1);
            changes += now;
            // The first 20 rounds are for finding the scale; any change after them counts as
            // pumping.
            if (second >= 20) lateChanges += now;
        }
        const double settled = fullMs / 1000.0 * scale.Scale() * scale.Scale();
        EXPECT_LE(changes, 4) << fullMs;
        EXPECT_EQ(lateChanges, 0) << fullMs << " ms: the scale went on changing";
        if (fullMs <= 16.0) {
            EXPECT_FLOAT_EQ(scale.Scale(), 1.0f) << fullMs;
        } else if (scale.Scale() > AutoRenderScale::Lowest) {
            // Asked only above the lowest scale, because at the floor there is nothing left to
            // reduce, even if frames stay slow.
            EXPECT_LE(settled, Budget) << fullMs << " ms settled over the budget at " << scale.Scale();
        }
    }
}

/// A frame's cost as the software driver shows it: a fixed part (the stretch, the UI), a part that
/// grows with the scene's pixels, and soft shadows from 0.75 up that add a constant and a per-pixel
/// share of their own. `load` scales it all (a busier scene, a busier machine).
struct ShadowStepCost {
    double fixedMs;
    double pixelMs;
    double softMs;
    double softPixelMs;
    double load = 1.0;

    double Seconds(float scale) const
    {
        const double pixels = static_cast<double>(scale) * scale;
        const bool soft = scale >= 0.75f;
        return load * (fixedMs + pixelMs * pixels + (soft ? softMs + softPixelMs * pixels : 0.0)) / 1000.0;
    }
};

/// Runs `seconds` judged windows of the cost model, each a few percent off its mean (`jitter`, a
/// fixed sequence), the two seconds after a change `afterChangeMs` dearer a frame (the driver
/// building programs again at the new size); answers the changes, and those in the last
/// `lastSeconds`.
std::pair<int, int> Play(AutoRenderScale& scale, const ShadowStepCost& cost, int seconds, int lastSeconds,
                         double jitter = 0.0, double afterChangeMs = 0.0)
{
    int changes = 0;
    int late = 0;
    int sinceChange = 2;
    unsigned noise = 12345u;
    for (int second = 0; second < seconds; ++second) {
        noise = noise * 1103515245u + 12345u;
        const double off = jitter * (static_cast<double>((noise >> 16) % 2001u) / 1000.0 - 1.0);
        const double transient = sinceChange < 2 ? afterChangeMs / 1000.0 : 0.0;
        const int now = Feed(scale, cost.Seconds(scale.Scale()) * (1.0 + off) + transient, 1);
        sinceChange = now ? 0 : sinceChange + 1;
        changes += now;
        if (second >= seconds - lastSeconds) late += now;
    }
    return {changes, late};
}

TEST(AutoRenderScaleTest, NeverPumpsAcrossAStepThatCostsMoreThanItsPixels)
{
    // Each model fits at 0.625, and its pixels alone say 0.75 fits too; soft shadows say otherwise.
    struct Case {
        const char* what;
        ShadowStepCost cost;
        double jitter;
        float settled;
        double afterChangeMs = 0.0;
        int mostChanges = 4;
    };
    const Case cases[] = {
        {"soft shadows add a constant", {3.0, 14.0, 6.0, 0.0}, 0.0, 0.625f},
        {"soft shadows more than double the scene's pixels", {2.0, 12.0, 0.0, 14.4}, 0.0, 0.625f},
        {"a constant and noisy seconds", {3.0, 14.0, 6.0, 0.0}, 0.04, 0.625f},
        {"both, from a cheap fixed part", {1.0, 16.0, 2.0, 8.0}, 0.03, 0.625f},
        // After a step down the first judged second is dearer than the ones that follow: read as
        // the lower side of the step, it made the step look cheap enough to try again and again.
        // (The dear second at 0.75 on the way down takes two steps at once: one change more.)
        {"the seconds after a change run dearer", {2.0, 12.0, 8.0, 0.0}, 0.02, 0.625f, 6.0, 5},
    };
    for (const Case& c : cases) {
        AutoRenderScale scale(Budget, 1.0f);
        const auto [changes, late] = Play(scale, c.cost, 120, 100, c.jitter, c.afterChangeMs);
        EXPECT_EQ(late, 0) << c.what << ": the scale went on changing, now " << scale.Scale();
        EXPECT_LE(changes, c.mostChanges) << c.what;
        EXPECT_FLOAT_EQ(scale.Scale(), c.settled) << c.what;
        EXPECT_LE(c.cost.Seconds(scale.Scale()), Budget) << c.what;
    }
}

TEST(AutoRenderScaleTest, FollowsTheLoadDownAndBackUpAcrossTheShadowStep)
{
    ShadowStepCost cost{3.0, 14.0, 6.0, 0.0};
    AutoRenderScale scale(Budget, 1.0f);
    struct Phase {
        double load;
        float settled;
    };
    // Settles below the soft shadows; twice the load goes to the floor; back to the first load
    // comes back up to where it was; a light load climbs over the shadow step; and back again.
    const Phase phases[] = {{1.0, 0.625f}, {2.0, 0.5f}, {1.0, 0.625f}, {0.58, 0.75f}, {1.0, 0.625f}};
    for (const Phase& phase : phases) {
        cost.load = phase.load;
        const auto [changes, late] = Play(scale, cost, 40, 20);
        EXPECT_FLOAT_EQ(scale.Scale(), phase.settled) << "load " << phase.load;
        EXPECT_EQ(late, 0) << "load " << phase.load << ": still changing after 20 s";
        EXPECT_LE(changes, 4) << "load " << phase.load;
    }
}

TEST(RenderScaleTest, ParsesAutoAndSharesFromAQuarterToOne)
{
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"auto", 0.0f},         {"0", std::nullopt},   {"1e-300", std::nullopt},
        {"0.0", std::nullopt},  {"1", 1.0f},           {"0.25", 0.25f},
        {"0.5", 0.5f},          {"0.2", std::nullopt}, {"1.5", std::nullopt},
        {"-1", std::nullopt},   {"", std::nullopt},    {"half", std::nullopt},
        {"0.5x", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"Auto", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(RenderScale::Parse(text), expected) << text;
}

class RenderScaleChoiceTest : public testsupport::EngineTest {
protected:
    // The chosen scale is static, so it would carry over into later tests if it were not set back
    // to full size.
    ~RenderScaleChoiceTest() override { RenderScale::SetFixed(1.0f); }
};

TEST_F(RenderScaleChoiceTest, CommandLineOverStoredSettingOverAuto)
{
    RenderScale::Choose("", 60);
    EXPECT_TRUE(RenderScale::IsAuto()) << "nothing chosen: automatic";
    EXPECT_FLOAT_EQ(RenderScale::Current(), 1.0f) << "automatic starts at full size";

    Prefs::SetString(RenderScale::SettingKey, "0.75");
    RenderScale::Choose("", 60);
    EXPECT_FALSE(RenderScale::IsAuto());
    EXPECT_FLOAT_EQ(RenderScale::Current(), 0.75f);

    // The stored 0.75 is still in place here, so 0.5 can only come from the command line.
    RenderScale::Choose("0.5", 60);
    EXPECT_FLOAT_EQ(RenderScale::Current(), 0.5f) << "the command line wins";

    // A stored text that does not parse falls back to automatic with a warning, not to the scale
    // used before.
    Prefs::SetString(RenderScale::SettingKey, "sharp");
    RenderScale::Choose("", 60);
    EXPECT_TRUE(RenderScale::IsAuto());
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "render_scale"));
}

TEST_F(RenderScaleChoiceTest, AutomaticStartsWhereItLastSettledOnAStep)
{
    // A slow second steps down, and the new scale is kept for the next launch.
    RenderScale::Choose("", 60);
    for (int i = 0; i < AutoRenderScale::WindowFrames; ++i) RenderScale::AddFrame(0.018);
    EXPECT_FLOAT_EQ(RenderScale::Current(), 0.875f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(RenderScale::SettledKey, 0.0f), 0.875f);
    RenderScale::Choose("", 60);
    EXPECT_FLOAT_EQ(RenderScale::Current(), 0.875f) << "the next launch starts where the last one settled";

    // Whatever is stored, the start is a step of the automatic range.
    const std::pair<float, float> stored[] = {
        {0.44f, 0.5f}, {0.1f, AutoRenderScale::Lowest}, {7.0f, 1.0f}, {std::nanf(""), 1.0f}, {-1.0f, 0.375f}};
    for (const auto& [value, start] : stored) {
        Prefs::SetFloat(RenderScale::SettledKey, value);
        RenderScale::Choose("", 60);
        EXPECT_FLOAT_EQ(RenderScale::Current(), start) << value;
    }
    // A fixed choice ignores it.
    Prefs::SetFloat(RenderScale::SettledKey, 0.5f);
    RenderScale::Choose("1", 60);
    EXPECT_FLOAT_EQ(RenderScale::Current(), 1.0f);
}

TEST_F(RenderScaleChoiceTest, FixedScalesAreClampedToAQuarterToOne)
{
    // Setting a scale directly pulls it into range, where parsing would refuse it.
    RenderScale::SetFixed(0.1f);
    EXPECT_FLOAT_EQ(RenderScale::Current(), 0.25f);
    RenderScale::SetFixed(3.0f);
    EXPECT_FLOAT_EQ(RenderScale::Current(), 1.0f);
    // Comparisons with NaN are false, so a plain clamp would let it through; it has to end up at
    // full size.
    RenderScale::SetFixed(std::nanf(""));
    EXPECT_FLOAT_EQ(RenderScale::Current(), 1.0f);
}

} // namespace
