/*
 * Checks the ready-made tweens for cameras, materials, sprites, images, canvas groups and renderer
 * property blocks, along with the query for whether an object is being tweened. The tests start
 * tweens on freshly created objects, step just past the durations and read the results back
 * through the components' own getters. They also look at what remains when a target is destroyed
 * and whether a shared material is left alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class TweenShortcutsTest : public testsupport::EngineTest {};

// The channels are compared one by one with a small tolerance, so a failure names the channel that
// is off.
void ExpectColor(Color actual, Color expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST_F(TweenShortcutsTest, IsTweeningAnswersForTargetsAndObjectIds)
{
    Transform* aura = GameObject::Create("aura")->GetTransform();
    Transform* other = GameObject::Create("other")->GetTransform();
    GameObject* owner = GameObject::Create("owner");
    EXPECT_FALSE(Tweens::IsTweening(aura));

    Tween scale = Tweens::Scale(aura, 2.0f, 0.5f); // targets its transform
    float value = 0.0f;
    // This tween works through two lambdas and is tied to the owner by its id alone, whereas the
    // scale tween is found through its target.
    Tweens::Value([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetId(owner);
    EXPECT_TRUE(Tweens::IsTweening(aura));
    EXPECT_TRUE(Tweens::IsTweening(owner)) << "known by the object as its id";
    EXPECT_FALSE(Tweens::IsTweening(other));
    scale.Pause();
    EXPECT_FALSE(Tweens::IsTweening(aura)) << "a paused tween is not tweening";
    scale.Play();
    // Half a second is 30 frames; the extra one leaves the tweens finished rather than on their
    // last step. The pause and resume above take place within one frame and so cost no time.
    Frames(31);
    EXPECT_FALSE(Tweens::IsTweening(aura));
    EXPECT_FALSE(Tweens::IsTweening(owner));
}

TEST_F(TweenShortcutsTest, RendererAndUiShortcutsReachTheirEndsAndStopWithTheirTargets)
{
    GameObject* view = GameObject::Create("view");
    auto* camera = view->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    // The shortcuts here last 0.5 s each and run at once, so a single wait further down covers
    // them.
    RenderTweens::FieldOfView(camera, 40.0f, 0.5f);

    auto material = Material::Create(ShaderKind::Lit, Color(1, 0, 0, 1));
    RenderTweens::MaterialFade(material, 0.25f, 0.5f);

    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    RenderTweens::SpriteColor(sprite, Color(0, 0, 1, 0.5f), 0.5f);

    auto* image = GameObject::Create("image")->AddComponent<Image>();
    UiTweens::GraphicFade(image, 0.0f, 0.5f);
    auto* group = GameObject::Create("group")->AddComponent<CanvasGroup>();
    UiTweens::GroupFade(group, 0.5f, 0.5f);

    GameObject* gone = GameObject::Create("gone");
    auto* goneSprite = gone->AddComponent<SpriteRenderer>();
    RenderTweens::SpriteFade(goneSprite, 0.0f, 0.5f);
    // The sprite's object is destroyed at frame 10, a third of the way through its fade. Together
    // with the 21 frames that follow this makes 31, one more than the others need.
    Frames(10);
    Object::Destroy(gone);

    Frames(21);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
    // A fade changes alpha and keeps the other channels: the red stays 1 while alpha goes from 1
    // to 0.25.
    ExpectColor(material->GetColor(), Color(1, 0, 0, 0.25f));
    ExpectColor(sprite->GetColor(), Color(0, 0, 1, 0.5f));
    ExpectColor(image->GetColor(), Color(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    // No tween may be left over, including the one whose sprite was destroyed, and its end must
    // not have logged an error.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(LogSink().Count(LogLevel::Error), 0u);
}

TEST_F(TweenShortcutsTest, ABlockColourTweenChangesTheBlockInPlaceFromTheMaterialsColour)
{
    auto* renderer = GameObject::Create("car")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0, 1, 0, 1)));
    // The block holds a value but no colour yet. The tween therefore has to take its start from
    // the material, and this value shows whether the block is edited or replaced.
    renderer->PropertyBlock().SetFloat("_Glossiness", 0.3f);
    RenderTweens::BlockColor(renderer, Color(1, 0, 0, 1), 1.0f);
    Frames(30);
    // Halfway from the material's green, the block's other values kept, the material untouched.
    ExpectColor(renderer->PropertyBlock().GetColor("_Color"), Color(0.75f, 0.25f, 0, 1)); // out-quad at 0.5
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat("_Glossiness"), 0.3f);
    ExpectColor(renderer->SharedMaterial()->GetColor(), Color(0, 1, 0, 1));
    // Stops the colour tween halfway. It would otherwise go on writing the same block colour,
    // alpha included, alongside the fade started next.
    Tweens::KillTarget(renderer);
    RenderTweens::BlockFade(renderer, 0.0f, 0.5f);
    Frames(31);
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetColor("_Color").a, 0.0f);
}

} // namespace
