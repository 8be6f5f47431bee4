/*
 * Checks the animator that plays named clips on a UI element. The fixture builds one title with
 * four clips, and the tests trigger them by name, step frames and read the element's scale,
 * position and alpha. They cover the value shown before the first frame, replacing a running clip,
 * waiting tracks, repeated playing, unknown names and disabling the object.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiAnimator.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;

namespace {

class UiAnimatorTest : public uitest::UiTest {
protected:
    // The canvas is made first because the title is placed under its root. The clips are filled in
    // as locals and copied into the animator at the end, so tracks added to a local after that
    // would not reach it.
    UiAnimatorTest() : canvas(MakeCanvas())
    {
        title = Element("title", RootOf(canvas), {0, 500}, {600, 200});
        animator = title->GetGameObject()->AddComponent<UiAnimator>();
        UiClip in{"In", {}, 1, LoopType::Restart, false};
        in.tracks.push_back({UiTrackProperty::Scale, {0, 0, 0}, {1, 1, 1}, false, 0.5f, 0.0f, Ease::Linear});
        UiClip out{"Out", {}, 1, LoopType::Restart, false};
        out.tracks.push_back({UiTrackProperty::Alpha, {}, {0, 0, 0}, true, 0.25f, 0.0f, Ease::Linear});
        out.tracks.push_back({UiTrackProperty::Position, {0, 0, 0}, {0, 100, 0}, false, 0.25f, 0.0f, Ease::Linear});
        // A loop count of -1 keeps the clip running until something else stops it.
        UiClip fast{"Fast", {}, -1, LoopType::Yoyo, false};
        fast.tracks.push_back({UiTrackProperty::Rotation, {0, 0, -10}, {0, 0, 10}, false, 0.2f, 0.0f, Ease::Linear});
        UiClip late{"Late", {}, 1, LoopType::Restart, false};
        late.tracks.push_back({UiTrackProperty::Scale, {0.5f, 0.5f, 1}, {1, 1, 1}, false, 0.25f, 0.5f, Ease::Linear});
        animator->clips = {in, out, fast, late};
    }
    // Reads x alone, which is enough because the scale tracks here change x and y alike.
    float ScaleX() const { return title->GetTransform()->LocalScale().x; }

    Canvas* canvas;
    RectTransform* title;
    UiAnimator* animator;
};

TEST_F(UiAnimatorTest, InScalesFromNothingToFullOverItsDuration)
{
    animator->SetTrigger("In");
    EXPECT_FLOAT_EQ(ScaleX(), 0.0f); // at once, before the first frame
    Frames(15);
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-3f);
    EXPECT_TRUE(animator->IsPlaying());
    Frames(15);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_FALSE(animator->IsPlaying());
    // The name stays after the clip has finished, so it tells which clip ran last, not whether one
    // is running.
    EXPECT_EQ(animator->CurrentClip(), "In");
}

TEST_F(UiAnimatorTest, ClipsMoveFromTheRestingPoseAndDoNotAddUp)
{
    // The clip moves the title 100 up from its resting 500. A second run must end at 600 again;
    // counting from where the first one ended would give 700.
    for (int round = 0; round < 2; ++round) {
        animator->SetTrigger("Out");
        Frames(20);
        EXPECT_TRUE(title->AnchoredPosition() == Vector2(0, 600));
        EXPECT_FLOAT_EQ(title->GetGameObject()->GetComponent<CanvasGroup>()->Alpha(), 0.0f);
        // Makes the title visible again, so that an alpha of 0 in the next round has to come from
        // the clip and not be left over from this one.
        title->GetGameObject()->GetComponent<CanvasGroup>()->SetAlpha(1.0f);
    }
}

TEST_F(UiAnimatorTest, ANewTriggerReplacesThePlayingClip)
{
    animator->SetTrigger("Fast");
    // One pass takes 0.2 s, or 12 frames, so frame 18 is in the second pass.
    Frames(18);
    EXPECT_TRUE(animator->IsPlaying()); // loops forever
    animator->SetTrigger("In");
    EXPECT_FLOAT_EQ(ScaleX(), 0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(UiAnimatorTest, DelayedTracksShowTheirFirstValueWhileWaiting)
{
    animator->SetTrigger("Late");
    // The track waits 0.5 s, 30 frames, so frame 20 is still in the delay. Another 25 make 45,
    // exactly delay plus 0.25 s of movement.
    Frames(20);
    EXPECT_FLOAT_EQ(ScaleX(), 0.5f);
    Frames(25);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(UiAnimatorTest, AnUnknownTriggerIsReportedAndChangesNothing)
{
    animator->SetTrigger("Spin");
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "has no clip \"Spin\""));
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_EQ(animator->CurrentClip(), "");
}

TEST_F(UiAnimatorTest, DisablingStopsTheClip)
{
    animator->SetTrigger("In");
    // Six of the clip's 30 frames, so the object is switched off while the clip is running.
    Frames(6);
    title->GetGameObject()->SetActive(false);
    EXPECT_FALSE(animator->IsPlaying());
}

} // namespace
