/*
 * Plays tagged sprite sequences on one game object and checks which sprite shows after a given
 * number of frames, when the finish callback fires and which requests are refused. The fixture
 * puts the renderer, the tagged component and the animator on the same object; a test starts a
 * sequence through the animator, then advances time with Frames, where 60 frames make one second.
 */
#include <gtest/gtest.h>

#include "kit/tags/TagAnimator.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace Corvid;

namespace {

class Animated : public Component, public ITagAnimated {
public:
    std::vector<std::string> Tags() const override { return {"idle", "blink"}; }
    SpriteRenderer* Renderer() const override { return GetComponent<SpriteRenderer>(); }
};

class TagAnimatorTest : public testsupport::EngineTest {
protected:
    // Registers sequences of three, one and no sprites under separate tags. The renderer gets no
    // sprite here, so Shown() gives "-" until a sequence starts.
    TagAnimatorTest()
    {
        GameObject* go = GameObject::Create("face");
        renderer = go->AddComponent<SpriteRenderer>();
        animated = go->AddComponent<Animated>();
        animator = go->AddComponent<TagAnimator>();
        for (const char* name : {"a", "b", "c"}) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = name;
            sprites.push_back(sprite);
        }
        animator->animations.push_back({"blink", sprites});
        animator->animations.push_back({"still", {sprites[0]}});
        animator->animations.push_back({"empty", {}});
    }
    std::string Shown() const { return renderer->GetSprite() ? renderer->GetSprite()->name : "-"; }

    SpriteRenderer* renderer;
    Animated* animated;
    TagAnimator* animator;
    std::vector<SpritePtr> sprites;
};

TEST_F(TagAnimatorTest, ThreeSpritesOverOneSecond)
{
    bool finished = false;
    LiveAnimation live = TagAnimator::Animate(animated, "blink", 1.0f);
    ASSERT_TRUE(live);
    live->onFinished = [&] { finished = true; };
    EXPECT_EQ(Shown(), "a");
    // The first sprite appears at once, so three sprites leave two changes in the second: one
    // every 0.5 s, or 30 frames. The last sprite appears on frame 60, together with the finish.
    Frames(29);
    EXPECT_EQ(Shown(), "a");
    Frames(1);
    EXPECT_EQ(Shown(), "b");
    Frames(29);
    EXPECT_FALSE(finished);
    Frames(1);
    EXPECT_EQ(Shown(), "c");
    EXPECT_TRUE(finished);
    EXPECT_TRUE(animator->liveAnimations.empty());
}

TEST_F(TagAnimatorTest, SingleSpriteFinishesAtOnce)
{
    LiveAnimation live = animator->DoAnimate(animated, "still", 2.0f);
    ASSERT_TRUE(live);
    EXPECT_EQ(Shown(), "a");
    // With one sprite there is no change to wait for: the caller still gets a handle, but nothing
    // stays in the live list.
    EXPECT_TRUE(animator->liveAnimations.empty());
}

TEST_F(TagAnimatorTest, RefusesWhatItCannotPlay)
{
    EXPECT_EQ(animator->DoAnimate(animated, "blink", -1.0f), nullptr);
    EXPECT_EQ(animator->DoAnimate(animated, "unknown", 1.0f), nullptr);
    EXPECT_EQ(animator->DoAnimate(animated, "empty", 1.0f), nullptr);
    EXPECT_EQ(Shown(), "-");
    // A refusal must leave no routine behind, as well as no sprite on the renderer.
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(TagAnimatorTest, StopWithOrWithoutFinishing)
{
    int finished = 0;
    LiveAnimation first = animator->DoAnimate(animated, "blink", 1.0f);
    first->onFinished = [&] { ++finished; };
    // Stopping with false drops the animation silently, while true runs its callback, so the count
    // ends at 1.
    first->Stop(false);
    LiveAnimation second = animator->DoAnimate(animated, "blink", 1.0f);
    second->onFinished = [&] { ++finished; };
    second->Stop(true);
    // Twice the sequence's length passes, so a routine that survived its stop would have moved the
    // sprite on from "a".
    Frames(120);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Shown(), "a");
    EXPECT_TRUE(animator->liveAnimations.empty());
}

TEST_F(TagAnimatorTest, TagsComeFromEveryAnimatedComponent)
{
    EXPECT_EQ(animator->GetTags(), (std::vector<std::string>{"idle", "blink"}));
}

} // namespace
